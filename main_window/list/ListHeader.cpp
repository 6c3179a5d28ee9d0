/*
 * Mirrors the open list's title, archived state and client in one row of widgets, and turns a pick
 * in the client box into a request to the store. refresh() copies the active list out of the
 * store, and fillPicker() rebuilds the entries around the client that currentClient() resolves. A
 * pick goes through choose() to the store, and the row is then read back from there, so the store
 * and not the picker decides what is shown. A language change ends in the same refresh(), because
 * some entries carry localized text.
 */
#include "main_window/list/ListHeader.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

#include "main_window/kit/ElidingLabel.h"
#include "main_window/kit/KitColors.h"
#include "main_window/kit/KitFonts.h"
#include "main_window/kit/KitIcons.h"
#include "main_window/kit/PlainText.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/list/ListTabNames.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

constexpr int titlePixelSize = 23;
// The lower bound of the picker's width: entries that need 90 pixels still get 180, those that
// need 250 get 250, and those that need 400 stop at the 320 below.
constexpr int pickerWidth = 180;
// The picker grows with its entries (the fixed ones are long in English), up to what the header
// can spare at the window's smallest size.
constexpr int widestPickerWidth = 320;

// A caption on a faint capsule.
class Badge : public QLabel {
public:
    explicit Badge(QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setContentsMargins(5 + 4, 5, 5 + 4, 5);
        setFont(kitFont(TextStyle::caption, font()));
        // Keeps the capsule at its size hint, so that spare room in the header cannot stretch it.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kitColor(ColorRole::separator, palette()));
        // Half the height rounds both ends into half circles: a badge 24 pixels high gets a radius
        // of 12.
        const qreal radius = height() / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        // Ended before the label draws its text, because QLabel opens its own painter and Qt
        // allows one active painter per widget. The text then lands on top of the capsule.
        painter.end();
        QLabel::paintEvent(event);
    }
};

}  // namespace

ListHeader::ListHeader(WorkspaceStore& store, LanguageStore& language, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_title(new ElidingLabel(this)),
      m_renameButton(new QToolButton(this)),
      m_badge(new Badge(this)),
      m_clientLabel(makePlainLabel(list_tab_names::clientLabel, this)),
      m_picker(new QComboBox(this)) {
    setObjectName(QString::fromLatin1(list_tab_names::listHeader));
    m_title->setObjectName(QString::fromLatin1(list_tab_names::listTitle));
    QFont titleFont = font();
    titleFont.setPixelSize(titlePixelSize);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);

    m_renameButton->setObjectName(QString::fromLatin1(list_tab_names::renameButton));
    m_renameButton->setAutoRaise(true);
    m_renameButton->setIcon(kitIcon(Symbol::pencil, kitColor(ColorRole::secondaryText, palette())));
    connect(m_renameButton, &QToolButton::clicked, this,
            [this] { m_store.setSheet(AppSheet::rename); });

    m_badge->setObjectName(QString::fromLatin1(list_tab_names::archivedBadge));
    setTextColor(m_clientLabel, kitColor(ColorRole::secondaryText, palette()));

    m_picker->setObjectName(QString::fromLatin1(list_tab_names::clientPicker));
    m_picker->setMinimumWidth(pickerWidth);
    m_picker->setMaximumWidth(widestPickerWidth);
    // The size hint follows the widest entry, and the fixed policy makes the layout use that hint
    // within the two limits above.
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // `activated` only: `currentIndexChanged` also fires while the entries are refilled, and
    // would ask the naming-format question by itself.
    connect(m_picker, &QComboBox::activated, this, &ListHeader::choose);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(m_title, 0);
    layout->addWidget(m_renameButton);
    layout->addWidget(m_badge);
    layout->addStretch(1);
    layout->addWidget(m_clientLabel);
    layout->addWidget(m_picker);
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    whenLanguageChanges(language, this, [this] { retranslate(); });
    // Ends in a refresh() that uses the title, badge and picker, so it has to run after they are
    // all set up.
    retranslate();
}

std::optional<QUuid> ListHeader::currentClient(const PhotoList& list,
                                               const QList<Client>& clients) {
    // The id wins even if no stored client has it any more; fillPicker() relies on this to
    // recognise a deleted client.
    if (list.clientID) {
        return list.clientID;
    }
    for (const Client& client : clients) {
        if (client.name == list.clientName && client.rule == list.rule &&
            client.returnFormat == list.returnFormat) {
            return client.id;
        }
    }
    return std::nullopt;
}

void ListHeader::refresh() {
    const std::optional<PhotoList> list = m_store.activeList();
    // With no list open, the row keeps what it showed last.
    if (!list) {
        return;
    }
    m_title->setText(list->title);
    m_title->setToolTip(plainToolTip(list->title));
    m_badge->setVisible(list->archived);
    fillPicker(*list, m_store.db().clients);
}

void ListHeader::fillPicker(const PhotoList& list, const QList<Client>& clients) {
    const std::optional<QUuid> current = currentClient(list, clients);
    const QSignalBlocker blocker(m_picker);
    m_picker->clear();
    // Entry 0 carries an invalid QVariant, which choose() turns back into "no client".
    m_picker->addItem(localized("指定なし（自分の標準設定）"), QVariant());
    const bool deleted =
        current && std::none_of(clients.begin(), clients.end(),
                                [&](const Client& client) { return client.id == *current; });
    // Reached only through an id the list itself holds, since a match by content comes from
    // `clients`. The name is then taken from the list, and the entry gives the picker something to
    // select.
    if (deleted) {
        m_picker->addItem(list.clientName + localized("（削除済み）"), current->toString());
    }
    for (const Client& client : clients) {
        m_picker->addItem(client.name, client.id.toString());
    }
    // Ids are stored and looked up in the same toString() form. With stored clients A and B, a
    // current B gives index 2; a deleted client gives index 1.
    m_picker->setCurrentIndex(current ? m_picker->findData(current->toString()) : 0);
}

void ListHeader::choose(int index) {
    const QVariant value = m_picker->itemData(index);
    const std::optional<QUuid> chosen =
        value.isValid() ? std::optional<QUuid>(QUuid::fromString(value.toString())) : std::nullopt;
    // The question runs modally inside this call, and a save publishes before it returns.
    const QPointer<ListHeader> alive(this);
    m_store.confirmNamingFormatChange(chosen);
    if (alive) {
        // After a cancel nothing is published, and the picker would keep the cancelled choice.
        refresh();
    }
}

void ListHeader::retranslate() {
    m_renameButton->setToolTip(localized("リスト名を変更"));
    m_renameButton->setAccessibleName(localized("リスト名を変更"));
    m_badge->setText(localized("保管済み"));
    m_clientLabel->setText(localized("クライアント"));
    m_picker->setAccessibleName(localized("クライアント"));
    refresh();
}

}  // namespace korvane

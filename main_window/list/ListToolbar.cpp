/*
 * Builds the row of buttons and the overflow menu, and forwards each click straight to the store
 * without keeping list state. The owner pushes state in through three separate calls, for the
 * list, the selection and the undoable clear, and each call touches only its own controls, so they
 * can come in any order. Texts are set in retranslate() alone, which the constructor runs last and
 * the owner runs again after a language change.
 */
#include "main_window/list/ListToolbar.h"

#include <algorithm>

#include <QFrame>
#include <QHBoxLayout>

#include "main_window/kit/KitColors.h"
#include "main_window/kit/KitIcons.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/list/ListTabNames.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

// The button comes back without a text; retranslate() supplies it, so a new button needs a line
// there too.
QPushButton* smallButton(const char* name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    QFont small = button->font();
    small.setPixelSize(11);
    button->setFont(small);
    return button;
}

// The menu owns the action it creates. The empty text is filled in by retranslate(), as for the
// buttons.
QAction* menuAction(QMenu* menu, const char* name) {
    auto* action = menu->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QWidget* verticalDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    // A plain frame line is drawn in the WindowText colour, which is why the separator colour is
    // set on that role below.
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(14);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, kitColor(ColorRole::separator, parent->palette()));
    line->setPalette(palette);
    return line;
}

}  // namespace

ListToolbar::ListToolbar(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent),
      m_addManual(smallButton(list_tab_names::addManualButton, this)),
      m_editName(smallButton(list_tab_names::editNameButton, this)),
      m_excludeRow(smallButton(list_tab_names::excludeRowButton, this)),
      m_clearList(smallButton(list_tab_names::clearListButton, this)),
      m_undoClear(smallButton(list_tab_names::undoClearButton, this)),
      m_more(new QToolButton(this)),
      m_moreMenu(new QMenu(this)) {
    setObjectName(QString::fromLatin1(list_tab_names::listToolbar));
    m_more->setObjectName(QString::fromLatin1(list_tab_names::moreButton));
    m_moreMenu->setObjectName(QString::fromLatin1(list_tab_names::moreMenu));
    m_more->setPopupMode(QToolButton::InstantPopup);
    m_more->setAutoRaise(true);
    m_more->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_more->setIcon(kitIcon(Symbol::ellipsisCircle, kitColor(ColorRole::primaryText, palette())));
    m_more->setMenu(m_moreMenu);
    // Copied from a finished small button, so the menu button gets the same 11 pixel font as its
    // neighbours.
    m_more->setFont(m_addManual->font());
    m_more->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_compareRaw = menuAction(m_moreMenu, list_tab_names::compareRawAction);
    m_clearReference = menuAction(m_moreMenu, list_tab_names::clearReferenceAction);
    m_includeAll = menuAction(m_moreMenu, list_tab_names::includeAllAction);
    m_exportText = menuAction(m_moreMenu, list_tab_names::exportTextAction);

    // The store is both the captured reference and the context object of these connections, so Qt
    // drops them when the store is destroyed and no lambda runs on a dead reference.
    connect(m_addManual, &QPushButton::clicked, &store,
            [&store] { store.present(AppSheet::manual); });
    connect(m_editName, &QPushButton::clicked, &store, [&store] { store.present(AppSheet::edit); });
    connect(m_excludeRow, &QPushButton::clicked, &store, [&store] { store.excludeSelectedRow(); });
    connect(m_clearList, &QPushButton::clicked, &store, [&store] { store.clearList(); });
    connect(m_undoClear, &QPushButton::clicked, &store, [&store] { store.undoClear(); });
    connect(m_compareRaw, &QAction::triggered, &store, [&store] { store.compareRawFolder(); });
    connect(m_clearReference, &QAction::triggered, &store, [&store] { store.clearReference(); });
    connect(m_includeAll, &QAction::triggered, &store, [&store] { store.includeAllNames(); });
    connect(m_exportText, &QAction::triggered, &store, [&store] { store.exportNamesText(); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 0, 14, 0);
    layout->setSpacing(12);
    layout->addWidget(m_addManual);
    layout->addWidget(m_editName);
    layout->addWidget(m_excludeRow);
    layout->addWidget(verticalDivider(this));
    layout->addWidget(m_clearList);
    layout->addWidget(m_undoClear);
    layout->addStretch(1);
    layout->addWidget(m_more);
    setFixedHeight(44);
    // Without this the widget would not paint its Window colour, and the palette set below would
    // have no visible effect.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, kitColor(ColorRole::controlBackground, palette()));
    setPalette(background);

    // Both controls start hidden, because they make sense only once showUndoClear() or showList()
    // reports something to undo or a reference to clear.
    m_undoClear->hide();
    m_clearReference->setVisible(false);
    retranslate();
}

void ListToolbar::showList(const PhotoList& list, bool hasRows) {
    m_clearList->setEnabled(hasRows);
    m_exportText->setEnabled(hasRows);
    // Hidden rather than disabled: the entry appears only while the list holds a RAW reference.
    m_clearReference->setVisible(list.reference.has_value());
    // Looks at the entries themselves and not at `hasRows`. One excluded entry among three enables
    // the action; an empty list gives false and disables it.
    m_includeAll->setEnabled(std::any_of(list.entries.begin(), list.entries.end(),
                                         [](const NameEntry& entry) { return entry.excluded; }));
}

void ListToolbar::showSelection(bool rowSelected) {
    // Both act on the selected row, so the caller passes true only when that row is really in the
    // table.
    m_editName->setEnabled(rowSelected);
    m_excludeRow->setEnabled(rowSelected);
}

void ListToolbar::showUndoClear(bool canUndoClear) {
    m_undoClear->setVisible(canUndoClear);
}

void ListToolbar::retranslate() {
    m_addManual->setText(localized("手動で名前を追加"));
    m_editName->setText(localized("名前を修正"));
    m_excludeRow->setText(localized("一覧から外す"));
    m_clearList->setText(localized("一覧をクリア"));
    m_clearList->setToolTip(
        localized("名前をすべて一覧から外します。取り込んだファイルと履歴は残ります。"));
    m_undoClear->setText(localized("クリアを取り消す"));
    m_more->setText(localized("その他"));
    m_compareRaw->setText(withoutMnemonic(localized("RAWフォルダと照合（任意）")));
    m_clearReference->setText(withoutMnemonic(localized("RAWの照合表示を外す")));
    m_includeAll->setText(withoutMnemonic(localized("外した名前をすべて戻す")));
    m_exportText->setText(withoutMnemonic(localized("テキストに書き出す")));
}

}  // namespace korvane

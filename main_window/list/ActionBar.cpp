#include "main_window/list/ActionBar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "main_window/kit/KitColors.h"
#include "main_window/kit/KitFonts.h"
#include "main_window/kit/KitIcons.h"
#include "main_window/kit/LinkButton.h"
#include "main_window/kit/NeutralPrimaryButtonStyle.h"
#include "main_window/kit/PlainText.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/list/ListTabNames.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

constexpr int selectColumnWidth = 314;
constexpr QSize selectLabelSize{290, 48};
constexpr QSize copyButtonSize{170, 60};
constexpr int markingColumnHeight = 60;

}  // namespace

ActionBar::ActionBar(WorkspaceStore& store, QAction* select, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_select(select),
      m_selectButton(new NeutralPrimaryButton(QString(), this)),
      m_hint(makePlainLabel(list_tab_names::editorHint, this)),
      m_markingSettings(new LinkButton(this)),
      m_caption(makePlainLabel(list_tab_names::markingCaption, this)),
      m_copy(new QPushButton(this)) {
    setObjectName(QString::fromLatin1(list_tab_names::actionBar));
    m_selectButton->setObjectName(QString::fromLatin1(list_tab_names::selectButton));
    m_selectButton->setLabelSize(selectLabelSize);
    m_selectButton->setFont(kitFont(TextStyle::headline, font()));
    m_selectButton->setIconSize(QSize(20, 20));
    // The key lives on the window's action alone; a second binding here would make both dead.
    connect(m_selectButton, &QPushButton::clicked, this, [this] {
        if (m_select) {
            m_select->trigger();
        }
    });

    m_hint->setFont(kitFont(TextStyle::caption, font()));
    m_hint->setWordWrap(true);
    m_hint->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setTextColor(m_hint, kitColor(ColorRole::secondaryText, palette()));

    m_markingSettings->setObjectName(QString::fromLatin1(list_tab_names::markingSettingsButton));
    QFont linkFont = m_markingSettings->font();
    linkFont.setPixelSize(14);
    linkFont.setWeight(QFont::Medium);
    linkFont.setUnderline(true);
    m_markingSettings->setFont(linkFont);
    connect(m_markingSettings, &QPushButton::clicked, &store,
            [&store] { store.present(AppSheet::captureSettings); });
    m_caption->setFont(kitFont(TextStyle::callout, font()));
    m_caption->setWordWrap(true);
    setTextColor(m_caption, kitColor(ColorRole::secondaryText, palette()));

    m_copy->setObjectName(QString::fromLatin1(list_tab_names::copyListButton));
    m_copy->setFixedSize(copyButtonSize);
    m_copy->setIconSize(QSize(18, 18));
    m_copy->setIcon(kitIcon(Symbol::docOnDoc, kitColor(ColorRole::primaryText, palette())));
    connect(m_copy, &QPushButton::clicked, &store,
            [&store] { store.copyNames(std::nullopt, localized("リストをコピー")); });

    auto* selectColumn = new QWidget(this);
    selectColumn->setFixedWidth(selectColumnWidth);
    auto* selectLayout = new QVBoxLayout(selectColumn);
    selectLayout->setContentsMargins(0, 0, 0, 0);
    selectLayout->setSpacing(8);
    selectLayout->addWidget(m_selectButton, 0, Qt::AlignLeft);
    selectLayout->addWidget(m_hint);

    auto* markingColumn = new QWidget(this);
    markingColumn->setMinimumHeight(markingColumnHeight);
    auto* markingLayout = new QVBoxLayout(markingColumn);
    markingLayout->setContentsMargins(0, 0, 0, 0);
    markingLayout->setSpacing(7);
    markingLayout->addStretch(1);
    markingLayout->addWidget(m_markingSettings, 0, Qt::AlignLeft);
    markingLayout->addWidget(m_caption);
    markingLayout->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    layout->addWidget(selectColumn, 0, Qt::AlignTop);
    layout->addWidget(markingColumn, 1, Qt::AlignTop);
    layout->addWidget(m_copy, 0, Qt::AlignTop | Qt::AlignRight);
    retranslate();
}

QString ActionBar::markingCaption(const CaptureMarkingSettings& settings) {
    if (settings.automatic && (settings.rating || settings.color)) {
        return localized("{0}を自動で付けます。{1}", settings.markingSummary(),
                         settings.preserveExisting ? localized("既存の星・色は残します。")
                                                   : localized("既存の星・色も変更します。"));
    }
    return localized("星・カラータグは自分で付けます。");
}

void ActionBar::showRows(bool hasRows) {
    m_selectButton->setEnabled(hasRows);
    m_copy->setEnabled(hasRows);
}

void ActionBar::showEditor() {
    m_selectButton->setText(withoutMnemonic(m_store.selectButtonTitle()));
    m_hint->setText(m_store.editorHint());
    m_caption->setText(markingCaption(m_store.markingSettings()));
}

void ActionBar::retranslate() {
    m_selectButton->setIcon(kitIcon(Symbol::checkmarkRectangleStack,
                                    NeutralPrimaryButtonStyle::labelColor(true, palette())));
    m_markingSettings->setText(localized("星・カラーの設定"));
    m_markingSettings->updateGeometry();
    m_copy->setText(localized("リストをコピー"));
    showEditor();
}

}  // namespace korvane

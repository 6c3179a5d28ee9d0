#include "tools/window_shots/KitPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "main_window/kit/ElidingLabel.h"
#include "main_window/kit/EmptyState.h"
#include "main_window/kit/KitColors.h"
#include "main_window/kit/KitFonts.h"
#include "main_window/kit/KitIcons.h"
#include "main_window/kit/NeutralPrimaryButtonStyle.h"
#include "main_window/kit/RoundedPanel.h"
#include "main_window/kit/SegmentedControl.h"
#include "records/Localization.h"

namespace korvane::shots {

QWidget* makeKitPage() {
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(28, 24, 28, 24);
    layout->setSpacing(18);

    auto* buttons = new QGridLayout;
    buttons->setSpacing(16);
    const QColor white(Qt::white);
    for (int state = 0; state < 3; ++state) {
        auto* button =
            new NeutralPrimaryButton(localized("{0}で選択", QStringLiteral("Capture One")));
        button->setFont(kitFont(TextStyle::headline));
        button->setIcon(kitIcon(Symbol::checkmarkRectangleStack, white));
        button->setIconSize(QSize(20, 20));
        button->setLabelSize(QSize(290, 48));
        button->setDown(state == 1);
        button->setEnabled(state != 2);
        buttons->addWidget(button, state / 2, state % 2);
    }
    auto* small = new NeutralPrimaryButton(localized("リストをコピー"));
    buttons->addWidget(small, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);
    buttons->setColumnStretch(2, 1);
    layout->addLayout(buttons);

    auto* segmented = new SegmentedControl;
    segmented->setTitles({translate(QStringLiteral("リスト")),
                          translate(QStringLiteral("クライアント")),
                          translate(QStringLiteral("履歴"))});
    segmented->setCurrentIndex(1);
    segmented->setFixedWidth(320);
    layout->addWidget(segmented, 0, Qt::AlignHCenter);

    auto* panels = new QHBoxLayout;
    for (RoundedPanel::Border border :
         {RoundedPanel::Border::solid, RoundedPanel::Border::dashed}) {
        auto* panel = new RoundedPanel(border);
        if (border == RoundedPanel::Border::dashed) {
            panel->setFill(kitColor(ColorRole::intakeTint, page->palette()));
        }
        panel->setFixedHeight(110);
        auto* inside = new QVBoxLayout(panel);
        inside->setContentsMargins(16, 12, 16, 12);
        auto* label = new ElidingLabel;
        label->setText(localized("戻ってきたセレクトを、いつもの作業へ。").repeated(4));
        inside->addWidget(label);
        inside->addStretch(1);
        panels->addWidget(panel);
    }
    layout->addLayout(panels);

    auto* symbols = new QGridLayout;
    const QList<Symbol>& all = allSymbols();
    const QColor ink = kitColor(ColorRole::primaryText, page->palette());
    for (qsizetype index = 0; index < all.size(); ++index) {
        auto* symbol = new QLabel;
        symbol->setPixmap(kitPixmap(all.at(index), 24, ink));
        symbol->setToolTip(symbolName(all.at(index)));
        auto* name = new QLabel(symbolName(all.at(index)));
        name->setFont(kitFont(TextStyle::caption));
        auto* cell = new QHBoxLayout;
        cell->addWidget(symbol);
        cell->addWidget(name, 1);
        symbols->addLayout(cell, static_cast<int>(index / 4), static_cast<int>(index % 4));
    }
    layout->addLayout(symbols);

    auto* empty = new EmptyState(Symbol::checklist);
    empty->setTitle(localized("リストを作成してください"));
    layout->addWidget(empty, 1);
    return page;
}

}  // namespace korvane::shots

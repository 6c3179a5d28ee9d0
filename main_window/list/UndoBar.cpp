/*
 * Lays out a button that calls the store's undoMarks beside a secondary note on how far the undo
 * reaches; it holds no state of its own, and retranslate sets both texts, at construction too.
 */
#include "main_window/list/UndoBar.h"

#include <QHBoxLayout>

#include "main_window/kit/KitFonts.h"
#include "main_window/kit/PlainText.h"
#include "main_window/kit/TextTones.h"
#include "main_window/list/ListTabNames.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

UndoBar::UndoBar(WorkspaceStore& store, QWidget* parent)
    : QWidget(parent),
      m_undo(new QPushButton(this)),
      m_note(makePlainLabel(list_tab_names::undoMarksNote, this)) {
    setObjectName(QString::fromLatin1(list_tab_names::undoBar));
    m_undo->setObjectName(QString::fromLatin1(list_tab_names::undoMarksButton));
    m_undo->setFont(kitFont(TextStyle::callout, font()));
    m_note->setFont(kitFont(TextStyle::caption, font()));
    setTextTone(m_note, TextTone::secondary);
    // With the store as context, the connection cannot outlive the reference the lambda captures.
    connect(m_undo, &QPushButton::clicked, &store, [&store] { store.undoMarks(); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_undo);
    layout->addWidget(m_note);
    // The trailing stretch takes the spare width, so the button and its note stay together at the
    // leading edge.
    layout->addStretch(1);
    retranslate();
}

void UndoBar::retranslate() {
    m_undo->setText(localized("星・カラー変更を元に戻す"));
    m_note->setText(localized("直前の変更分だけを戻します。"));
}

}  // namespace korvane

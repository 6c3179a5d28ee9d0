#include "main_window/sheets/DraftEditor.h"

#include <QMimeData>
#include <QTextDocumentFragment>

#include "platform/UnicodeText.h"

namespace korvane {

DraftEditor::DraftEditor(std::function<bool(qsizetype)> admits, QWidget* parent)
    : QPlainTextEdit(parent), m_admits(std::move(admits)) {}

void DraftEditor::insertFromMimeData(const QMimeData* source) {
    // The editor takes plain text only, and that replaces the selection.
    if (source != nullptr && source->hasText()) {
        const qsizetype bytesAfter = utf8Length(toPlainText()) -
                                     utf8Length(textCursor().selection().toPlainText()) +
                                     utf8Length(source->text());
        if (!m_admits(bytesAfter)) {
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace korvane

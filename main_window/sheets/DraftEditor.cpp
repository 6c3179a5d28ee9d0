#include "main_window/sheets/DraftEditor.h"

#include <QMimeData>
#include <QTextDocumentFragment>

#include "platform/UnicodeText.h"

namespace korvane {

DraftEditor::DraftEditor(std::function<bool(qsizetype)> admits, QWidget* parent)
    : QPlainTextEdit(parent), m_admits(std::move(admits)) {}

void DraftEditor::insertFromMimeData(const QMimeData* source) {
    // Only the plain text is handed on, and that replaces the selection: the editor would take a
    // Markdown version that comes first over it, or alone, unmeasured.
    if (source == nullptr || !source->hasText()) {
        return;
    }
    const QString text = source->text();
    const qsizetype bytesAfter = utf8Length(toPlainText()) -
                                 utf8Length(textCursor().selection().toPlainText()) +
                                 utf8Length(text);
    if (!m_admits(bytesAfter)) {
        return;
    }
    QMimeData plain;
    plain.setText(text);
    QPlainTextEdit::insertFromMimeData(&plain);
}

}  // namespace korvane

#pragma once

#include <functional>

#include <QPlainTextEdit>

namespace korvane {

// The text import sheet's editor. A paste or a drop that would make its text longer than a
// draft may be is refused before the editor takes it: laying out tens of megabytes, above all on
// one line, holds the window for minutes, so the check on adding comes too late.
class DraftEditor final : public QPlainTextEdit {
    Q_OBJECT

public:
    // `admits` is asked with the UTF-8 bytes the text would have; false refuses the insertion.
    explicit DraftEditor(std::function<bool(qsizetype utf8Bytes)> admits,
                         QWidget* parent = nullptr);

protected:
    // Ctrl+V, the context menu, a drop and the selection's middle click all insert through here.
    void insertFromMimeData(const QMimeData* source) override;

private:
    std::function<bool(qsizetype)> m_admits;
};

}  // namespace korvane

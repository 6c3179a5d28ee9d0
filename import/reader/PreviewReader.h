#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>

#include "import/reader/ReaderProcess.h"
#include "import/reader/ReaderSettings.h"
#include "import/reader/SealedFile.h"

namespace korvane::reader {

// The pixels of a preview page as a reader answered them, checked before anything reads them:
// the memory file must be fully sealed and hold exactly stride × height bytes of rows
// width × 4 bytes long, for a page no wider than asked and within the preview limits. The image
// maps the memory file, which nobody can change any more; nothing is decoded. None when a check
// fails. The descriptor is taken either way.
std::optional<QImage> previewImageOf(const PageImage& answer, int descriptor, int askedWidth);

// One preview reader over one PDF, whose bytes it is given once and keeps loaded. Every wait
// has the import's deadlines; a reader that fails, answers what was not asked, or passes a
// deadline is ended, and every later call answers none. The reader dies with the thread that
// made this, so make, use and destroy it on one long-lived thread.
class PreviewReader {
public:
    // Throws SystemError when the reader cannot start or the bytes cannot be sealed. A wait is
    // given up, and the reader ended, as soon as `interruption` (a descriptor, or -1 for none)
    // turns readable.
    PreviewReader(const ImportService::ReaderSettings& settings, const QByteArray& bytes,
                  int interruption = -1);
    ~PreviewReader();
    PreviewReader(const PreviewReader&) = delete;
    PreviewReader& operator=(const PreviewReader&) = delete;

    // Every page's size in points, in page order; none when the PDF cannot be previewed.
    std::optional<QList<QSizeF>> pageSizes();
    // The page at a zero-based index, at most `pixelWidth` pixels wide; none on any failure.
    std::optional<QImage> renderPage(int index, int pixelWidth);

    // The process's id while it runs, else 0.
    qint64 processId() const;

private:
    struct Deadlines;
    std::optional<QByteArray> awaitAnswer(const Deadlines& deadlines);
    void end();

    ImportService::ReaderSettings m_settings;
    int m_interruption = -1;
    std::unique_ptr<SealedFile> m_file;
    std::unique_ptr<ReaderProcess> m_process;
    int m_pageCount = 0;
};

}  // namespace korvane::reader

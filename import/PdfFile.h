#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include "import/RasterImages.h"

class QBuffer;
class QPdfDocument;

namespace korvane {

// A PDF read from bytes twice: by the renderer (page text, page size, rendering) and by a
// structure reader (page dictionaries, read without decoding any image). The structure reader
// reads the page tree first, and a tree that loops leaves the file unreadable without the
// renderer ever loading it. The bytes are held for as long as both readers live. Create it in
// the thread that uses it.
class PdfFile {
public:
    enum class State { open, unreadable, locked };

    explicit PdfFile(const QByteArray& bytes);
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    State state() const { return m_state; }
    int pageCount() const;

    // Whether the renderer can take the page at a zero-based index.
    bool hasPage(int index) const;
    // The page's size in points, as the renderer lays it out; empty when it has none.
    QSizeF pageSize(int index) const;
    // The page's own text; empty when it has none.
    QString pageText(int index) const;
    // The page fitted into a square of `edge` pixels, keeping its aspect ratio, on white.
    QImage renderPage(int index, double edge) const;

    // The structure of one page, or none when the structure reader could not read the file or
    // counts another number of pages than the renderer (the page is then not scanned).
    struct PageStructure {
        RasterImages images;
        bool ownXObjects = false;        // the page's own Resources hold an XObject dictionary
        std::optional<QSizeF> mediaBox;  // width and height of the media box
    };
    std::optional<PageStructure> scanPage(int index) const;

private:
    struct Structure;
    QByteArray m_bytes;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfDocument> m_document;
    std::unique_ptr<Structure> m_structure;
    State m_state = State::unreadable;
};

}  // namespace korvane

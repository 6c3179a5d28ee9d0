#include "import/PdfFile.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFLogger.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "import/PageImages.h"
#include "import/PdfDraws.h"

namespace korvane {

namespace {

constexpr int entryBudget = 10000;

}  // namespace

struct PdfFile::Structure {
    QPDF pdf;
    std::vector<QPDFPageObjectHelper> pages;
};

PdfFile::PdfFile(const QByteArray& bytes) : m_bytes(bytes) {
    // The structure reader goes first: it finds a loop in the page tree at once, where the
    // renderer would spin in its load.
    std::unique_ptr<Structure> structure;
    try {
        structure = std::make_unique<Structure>();
        auto logger = QPDFLogger::create();
        logger->setInfo(logger->discard());
        logger->setWarn(logger->discard());
        logger->setError(logger->discard());
        structure->pdf.setLogger(logger);
        structure->pdf.setSuppressWarnings(true);
        structure->pdf.processMemoryFile("selects.pdf", m_bytes.constData(),
                                         static_cast<size_t>(m_bytes.size()));
        structure->pages = QPDFPageDocumentHelper(structure->pdf).getAllPages();
    } catch (const QPDFExc& failure) {
        if (failure.getErrorCode() == qpdf_e_pages) {
            m_state = State::unreadable;
            return;
        }
        // Anything else the structure reader cannot read is the renderer's to judge.
        structure.reset();
    } catch (const std::exception&) {
        structure.reset();
    }
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->setData(m_bytes);
    m_buffer->open(QIODevice::ReadOnly);
    m_document = std::make_unique<QPdfDocument>();
    m_document->load(m_buffer.get());
    if (m_document->status() == QPdfDocument::Status::Ready) {
        m_state = State::open;
    } else if (m_document->error() == QPdfDocument::Error::IncorrectPassword) {
        m_state = State::locked;
    } else {
        m_state = State::unreadable;
    }
    if (m_state == State::open && structure &&
        static_cast<int>(structure->pages.size()) == m_document->pageCount()) {
        m_structure = std::move(structure);
    }
}

PdfFile::~PdfFile() {
    // The structure reader and the renderer read from m_bytes; they go first.
    m_structure.reset();
    m_document.reset();
    m_buffer.reset();
}

int PdfFile::pageCount() const {
    return m_state == State::open ? m_document->pageCount() : 0;
}

bool PdfFile::hasPage(int index) const {
    if (index < 0 || index >= pageCount()) {
        return false;
    }
    const QSizeF size = m_document->pagePointSize(index);
    return size.width() > 0 && size.height() > 0;
}

QSizeF PdfFile::pageSize(int index) const {
    if (index < 0 || index >= pageCount()) {
        return {};
    }
    return m_document->pagePointSize(index);
}

QString PdfFile::pageText(int index) const {
    return m_document->getAllText(index).text();
}

QImage PdfFile::renderPage(int index, double edge) const {
    const QSizeF points = m_document->pagePointSize(index);
    const double longer = std::max(points.width(), points.height());
    if (!(longer > 0) || !(edge > 0)) {
        return {};
    }
    const double scale = edge / longer;
    const QSize size(std::max(1, static_cast<int>(std::lround(points.width() * scale))),
                     std::max(1, static_cast<int>(std::lround(points.height() * scale))));
    const QImage rendered = m_document->render(index, size);
    if (rendered.isNull()) {
        return {};
    }
    // The renderer leaves the paper transparent; recognition wants it white.
    QImage page(rendered.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(0, 0, rendered);
    painter.end();
    return page;
}

std::optional<PdfFile::PageStructure> PdfFile::scanPage(int index) const {
    if (!m_structure || index < 0 || index >= static_cast<int>(m_structure->pages.size())) {
        return std::nullopt;
    }
    try {
        QPDFPageObjectHelper page = m_structure->pages[static_cast<size_t>(index)];
        PageStructure result;
        QPDFObjectHandle own = page.getObjectHandle().getKey("/Resources");
        const bool hasOwn = own.isDictionary();
        QPDFObjectHandle resources = hasOwn ? own : page.getAttribute("/Resources", false);
        if (resources.isDictionary()) {
            result.ownXObjects = hasOwn && resources.getKey("/XObject").isDictionary();
        }
        scanPageImages(resources, hasOwn, result.images, entryBudget);
        countPageDraws(page.getObjectHandle(), resources, result.images, entryBudget);
        QPDFObjectHandle mediaBox = page.getMediaBox(false);
        if (mediaBox.isRectangle()) {
            const auto box = mediaBox.getArrayAsRectangle();
            result.mediaBox = QSizeF(std::abs(box.urx - box.llx), std::abs(box.ury - box.lly));
        }
        return result;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace korvane

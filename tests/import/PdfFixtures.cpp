#include "tests/import/PdfFixtures.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

namespace korvane::test {

namespace {
std::string key(size_t index) {
    return "/X" + std::to_string(index);
}
}  // namespace

PdfBuilder::PdfBuilder() : m_pdf(std::make_unique<QPDF>()) {
    m_pdf->emptyPDF();
}

QPDF& PdfBuilder::pdf() {
    return *m_pdf;
}

QPDFObjectHandle PdfBuilder::image(long long width, long long height) {
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(m_pdf.get(), std::string("\xff", 1));
    QPDFObjectHandle dictionary = stream.getDict();
    dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    if (width >= 0) {
        dictionary.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
    }
    if (height >= 0) {
        dictionary.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
    }
    dictionary.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceGray"));
    dictionary.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    return stream;
}

QPDFObjectHandle PdfBuilder::resources(const std::vector<QPDFObjectHandle>& xobjects) {
    QPDFObjectHandle dictionary = QPDFObjectHandle::newDictionary();
    for (size_t i = 0; i < xobjects.size(); ++i) {
        dictionary.replaceKey(key(i), xobjects[i]);
    }
    QPDFObjectHandle result = QPDFObjectHandle::newDictionary();
    result.replaceKey("/XObject", dictionary);
    return result;
}

QPDFObjectHandle PdfBuilder::form(const std::vector<QPDFObjectHandle>& xobjects) {
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(m_pdf.get(), std::string());
    QPDFObjectHandle dictionary = stream.getDict();
    dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dictionary.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dictionary.replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 10 10]"));
    dictionary.replaceKey("/Resources", resources(xobjects));
    return stream;
}

void PdfBuilder::addPage(double width, double height, const QPDFObjectHandle* pageResources) {
    QPDFObjectHandle pagesRoot = m_pdf->getRoot().getKey("/Pages");
    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/Parent", pagesRoot);
    page.replaceKey("/MediaBox",
                    QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, width, height)));
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(m_pdf.get(), std::string()));
    if (pageResources != nullptr) {
        page.replaceKey("/Resources", *pageResources);
    }
    m_pages.push_back(m_pdf->makeIndirectObject(page));
    // Written by hand, so that nothing pushes inherited attributes down to the pages.
    pagesRoot.replaceKey("/Kids", QPDFObjectHandle::newArray(m_pages));
    pagesRoot.replaceKey("/Count",
                         QPDFObjectHandle::newInteger(static_cast<long long>(m_pages.size())));
}

void PdfBuilder::setInheritedResources(const QPDFObjectHandle& inherited) {
    m_pdf->getRoot().getKey("/Pages").replaceKey("/Resources", inherited);
}

QByteArray PdfBuilder::bytes(const char* userPassword) {
    QPDFWriter writer(*m_pdf);
    writer.setOutputMemory();
    writer.setStaticID(true);
    if (userPassword != nullptr) {
        writer.setR6EncryptionParameters(userPassword, "owner", true, true, true, true, true, true,
                                         qpdf_r3p_full, true);
    }
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                      static_cast<qsizetype>(buffer->getSize()));
}

QByteArray scannedPdf(const QImage& page) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.drawImage(QRect(QPoint(0, 0), writer.pageLayout().fullRectPoints().size()), page);
    painter.end();
    return bytes;
}

QImage listImage(const QStringList& lines, int pixelHeight, const QSize& minimumSize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelHeight);
    const int lineStep = pixelHeight * 2;
    const QSize size(pixelHeight * 26, lineStep * (static_cast<int>(lines.size()) + 1));
    QImage image(size.expandedTo(minimumSize), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int i = 0; i < lines.size(); ++i) {
        painter.drawText(pixelHeight, lineStep * (i + 1), lines[i]);
    }
    painter.end();
    return image;
}

}  // namespace korvane::test

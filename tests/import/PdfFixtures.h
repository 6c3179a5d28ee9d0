#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QImage>
#include <QStringList>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace korvane::test {

// Builds small PDFs object by object, for the structures that drawing cannot make: inherited
// resources, form objects inside forms, thousands of image entries, images that claim a size
// their (empty) data never has.
class PdfBuilder {
public:
    PdfBuilder();

    // An image object that only claims its size; `width` or `height` below 0 leaves the key out.
    QPDFObjectHandle image(long long width, long long height);
    // A form object whose resources hold the given image objects under /X0, /X1...
    QPDFObjectHandle form(const std::vector<QPDFObjectHandle>& xobjects);
    // A resource dictionary whose XObject dictionary holds the objects under /X0, /X1...
    QPDFObjectHandle resources(const std::vector<QPDFObjectHandle>& xobjects);

    // A page of the given media box; without resources of its own when `resources` is null.
    void addPage(double width, double height, const QPDFObjectHandle* resources);
    // Resources on the page tree's root, which every page without its own inherits.
    void setInheritedResources(const QPDFObjectHandle& resources);

    // The PDF's bytes; locked with a password to open when one is given.
    QByteArray bytes(const char* userPassword = nullptr);
    QPDF& pdf();

private:
    std::unique_ptr<QPDF> m_pdf;
    std::vector<QPDFObjectHandle> m_pages;
};

// A PDF whose single page is nothing but the given image, drawn over the whole A4 page.
QByteArray scannedPdf(const QImage& page);
// An image of a typed list, black on white; at least `minimumSize` large.
QImage listImage(const QStringList& lines, int pixelHeight, const QSize& minimumSize = {});

}  // namespace korvane::test

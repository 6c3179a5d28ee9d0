#include "tests/import/HostileFiles.h"

#include <vector>

#include <zlib.h>

#include "tests/import/JpxFixtures.h"

namespace korvane::test {

namespace {

// A PDF of numbered objects (1 is the catalogue), with a correct cross-reference table.
QByteArray rawPdf(const std::vector<QByteArray>& objects) {
    QByteArray pdf = "%PDF-1.7\n";
    std::vector<qsizetype> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += QByteArray::number(static_cast<int>(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(static_cast<int>(objects.size() + 1)) +
           "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets) {
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + QByteArray::number(static_cast<int>(objects.size() + 1)) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray stream(const QByteArray& dictionary, const QByteArray& data) {
    return "<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" +
           data + "\nendstream";
}

QByteArray deflated(const QByteArray& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(data.constData()), static_cast<uLong>(data.size()), 9);
    out.resize(static_cast<qsizetype>(size));
    return out;
}

const QByteArray catalogue = "<< /Type /Catalog /Pages 2 0 R >>";
const QByteArray onePageTree = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";

QByteArray page(const QByteArray& resources) {
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources " +
           resources + " >>";
}

QByteArray form(const QByteArray& resources, const QByteArray& content) {
    return stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]" +
                      (resources.isEmpty() ? QByteArray() : " /Resources " + resources),
                  content);
}

}  // namespace

QByteArray selfListingPageTree() {
    return rawPdf({catalogue, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"});
}

QByteArray pageTreeLoop() {
    return rawPdf({catalogue, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                   "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R] /Count 1 >>"});
}

QByteArray selfDrawingForm() {
    return rawPdf({catalogue, onePageTree, page("<< /XObject << /X 5 0 R >> >>"),
                   stream("", "/X Do"), form("<< /XObject << /X 5 0 R >> >>", "/X Do /X Do")});
}

QByteArray formChain(int depth) {
    std::vector<QByteArray> objects = {catalogue, onePageTree,
                                       page("<< /XObject << /F 5 0 R >> >>"), stream("", "/F Do")};
    for (int level = 0; level < depth; ++level) {
        const int object = 5 + level;
        if (level + 1 < depth) {
            objects.push_back(
                form("<< /XObject << /F " + QByteArray::number(object + 1) + " 0 R >> >>",
                     "/F Do /F Do"));
        } else {
            objects.push_back(form("", "0 0 1 1 re f"));
        }
    }
    return rawPdf(objects);
}

QByteArray formDrawnTimes(int times) {
    QByteArray content;
    content.reserve(static_cast<qsizetype>(times) * 6);
    for (int i = 0; i < times; ++i) {
        content += "/X Do\n";
    }
    return rawPdf({catalogue, onePageTree, page("<< /XObject << /X 5 0 R >> >>"),
                   stream("/Filter /FlateDecode", deflated(content)), form("", "0 0 1 1 re f")});
}

QByteArray flateContent(long long bytes) {
    const QByteArray line = "10 10 m 20 20 l S\n";
    QByteArray content;
    content.reserve(static_cast<qsizetype>(bytes));
    while (content.size() + line.size() <= bytes) {
        content += line;
    }
    return rawPdf(
        {catalogue, onePageTree, page("<< >>"), stream("/Filter /FlateDecode", deflated(content))});
}

QByteArray selfPaintingPattern() {
    const QByteArray pattern =
        "/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 "
        "/BBox [0 0 20 20] /XStep 10 /YStep 10 "
        "/Resources << /Pattern << /P 5 0 R >> >>";
    return rawPdf({catalogue, onePageTree, page("<< /Pattern << /P 5 0 R >> >>"),
                   stream("", "/Pattern cs /P scn 0 0 595 842 re f"),
                   stream(pattern, "/Pattern cs /P scn 0 0 20 20 re f 5 5 10 10 re f")});
}

QByteArray jpxImagePdf(JpxForm form, quint32 side) {
    const QByteArray claims =
        "/Type /XObject /Subtype /Image /Width 100 /Height 100 "
        "/BitsPerComponent 8 /ColorSpace /DeviceRGB ";
    const QByteArray codestream = jpxCodestream(side, side);
    std::vector<QByteArray> objects = {catalogue, onePageTree,
                                       page("<< /XObject << /Im 5 0 R >> >>"),
                                       stream("", "q 100 0 0 100 0 0 cm /Im Do Q")};
    switch (form) {
        case JpxForm::jp2Boxes:
            objects.push_back(stream(claims + "/Filter /JPXDecode", jp2File(codestream)));
            break;
        case JpxForm::codestream:
            objects.push_back(stream(claims + "/Filter /JPXDecode", codestream));
            break;
        case JpxForm::flateFirst:
            objects.push_back(stream(claims + "/Filter [/FlateDecode /JPXDecode]",
                                     deflated(jp2File(codestream))));
            break;
        case JpxForm::softMask:
            objects.push_back(stream(claims + "/Filter /JPXDecode /SMask 6 0 R",
                                     jp2File(jpxCodestream(100, 100))));
            objects.push_back(
                stream("/Type /XObject /Subtype /Image /Width 100 /Height 100 /BitsPerComponent 8 "
                       "/ColorSpace /DeviceGray /Filter /JPXDecode",
                       jp2File(jpxCodestream(side, side, 1))));
            break;
        case JpxForm::inPattern:
            objects[2] = page("<< /Pattern << /P 6 0 R >> >>");
            objects[3] = stream("", "/Pattern cs /P scn 0 0 595 842 re f");
            objects.push_back(stream(claims + "/Filter /JPXDecode", jp2File(codestream)));
            objects.push_back(
                stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 "
                       "/BBox [0 0 100 100] /XStep 100 /YStep 100 "
                       "/Resources << /XObject << /Im 5 0 R >> >>",
                       "q 100 0 0 100 0 0 cm /Im Do Q"));
            break;
    }
    return rawPdf(objects);
}

}  // namespace korvane::test

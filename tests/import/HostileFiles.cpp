#include "tests/import/HostileFiles.h"

#include <vector>

#include <zlib.h>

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

}  // namespace korvane::test

#include "import/reader/ReaderWarmUp.h"

#include <vector>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include "import/PdfFile.h"
#include "import/recognition/TextRecognizer.h"

namespace korvane::reader {

namespace {

// One page of text in a TrueType font that is not embedded and has no standard name, so the
// renderer must look among the system's fonts for it.
QByteArray pageInSystemFont() {
    const QByteArray content = "BT /F1 24 Tf 10 40 Td (_0001) Tj ET";
    const std::vector<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R"
        " /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
            "\nendstream",
        "<< /Type /Font /Subtype /TrueType /BaseFont /KorvaneSystemSans"
        " /Encoding /WinAnsiEncoding >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QByteArray table = "xref\n0 6\n0000000000 65535 f \n";
    for (size_t i = 0; i < objects.size(); ++i) {
        table += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
        pdf += QByteArray::number(static_cast<int>(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const QByteArray start = QByteArray::number(pdf.size());
    return pdf + table + "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + start + "\n%%EOF\n";
}

// The document is closed again: the renderer forgets its fonts with its last document, and a
// client's file must be drawn from the same fresh state whether or not a file came before it.
void warmUpRenderer() {
    (void)PdfFile(pageInSystemFont()).renderPage(0, 64);
}

// Bytes no plugin can read, so that every plugin is loaded to be asked.
void warmUpImagePlugins() {
    QByteArray bytes(64, '\x01');
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    (void)reader.canRead();
}

void warmUpRecognition() {
    try {
        QImage blank(32, 32, QImage::Format_Grayscale8);
        blank.fill(Qt::white);
        (void)threadTextRecognizer().recognize(blank);
    } catch (const RecognitionError&) {
        // The first job that recognises fails with the same error.
    }
}

}  // namespace

void warmUpReader(const ReaderNeeds& needs) {
    warmUpRenderer();
    warmUpImagePlugins();
    if (needs.recognition) {
        warmUpRecognition();
    }
}

}  // namespace korvane::reader

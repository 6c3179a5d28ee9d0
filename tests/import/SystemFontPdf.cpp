/*
 * Builds a one-page PDF by hand with qpdf: two font dictionaries without font data go into the
 * page's resources, and a content stream then writes the heading with one and the lines with the
 * other. Each text is encoded as its font's encoding demands.
 */
#include "tests/import/SystemFontPdf.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "tests/import/PdfFixtures.h"

namespace korvane::test {

namespace {

QPDFObjectHandle latinFont(QPDF& pdf) {
    return pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /Encoding /WinAnsiEncoding >>"));
}

QPDFObjectHandle japaneseFont(QPDF& pdf) {
    QPDFObjectHandle descriptor = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /FontDescriptor /FontName /IPAexGothic /Flags 4 /FontBBox [0 -141 1000 859]"
        " /ItalicAngle 0 /Ascent 859 /Descent -141 /CapHeight 700 /StemV 80 >>"));
    // A composite font in three parts: the Type0 font refers to this CID font, which refers to the
    // descriptor. The descriptor names no font file, so nothing is embedded.
    QPDFObjectHandle glyphs = QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /IPAexGothic /DW 1000"
        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> >>");
    glyphs.replaceKey("/FontDescriptor", descriptor);
    QPDFObjectHandle font = QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type0 /BaseFont /IPAexGothic /Encoding /UniJIS-UCS2-H >>");
    font.replaceKey("/DescendantFonts",
                    QPDFObjectHandle::newArray({pdf.makeIndirectObject(glyphs)}));
    return pdf.makeIndirectObject(font);
}

// UniJIS-UCS2-H reads two bytes a character, so each unit is padded to four digits: "A" becomes
// 0041 and 写 becomes 5199.
std::string utf16Hex(const QString& text) {
    std::string hex;
    for (const char16_t unit : text.toStdU16String()) {
        hex += QByteArray::number(unit, 16).rightJustified(4, '0').toStdString();
    }
    return hex;
}

std::string literal(const QString& text) {
    std::string escaped;
    for (const char c : text.toLatin1().toStdString()) {
        // Unescaped, these would end or nest the string: "a(b" is written as "a\(b".
        if (c == '(' || c == ')' || c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

}  // namespace

QByteArray pdfInSystemFonts(const QString& japaneseHeading, const QStringList& latinLines) {
    PdfBuilder builder;
    QPDF& pdf = builder.pdf();
    QPDFObjectHandle resources = QPDFObjectHandle::parse("<< /Font << >> >>");
    // getKey returns a handle to the same dictionary, so the font lands in resources itself.
    resources.getKey("/Font").replaceKey("/F1", latinFont(pdf));
    resources.getKey("/Font").replaceKey("/F2", japaneseFont(pdf));
    builder.addPage(595, 842, &resources);

    std::string content = "BT /F2 24 Tf 60 770 Td <" + utf16Hex(japaneseHeading) + "> Tj ET\n";
    int baseline = 720;
    for (const QString& line : latinLines) {
        content +=
            "BT /F1 20 Tf 60 " + std::to_string(baseline) + " Td (" + literal(line) + ") Tj ET\n";
        // Lines sit at 720, 684, 648 and so on; the 21st would reach the page's lower edge at 0.
        baseline -= 36;
    }
    pdf.getRoot().getKey("/Pages").getKey("/Kids").getArrayItem(0).replaceKey(
        "/Contents", QPDFObjectHandle::newStream(&pdf, content));
    return builder.bytes();
}

}  // namespace korvane::test

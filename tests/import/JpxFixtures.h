#pragma once

#include <QByteArray>

// JPEG 2000 headers made byte by byte: what the size reader reads, and what a lying PDF carries.
namespace korvane::test {

enum class BoxLength { plain, extended, toEnd };

// A codestream of SOC, SIZ and EOC: enough for the size reader, no image data.
QByteArray jpxCodestream(quint32 width, quint32 height, int components = 3, quint32 xOffset = 0,
                         quint32 yOffset = 0);
// One box, its length written as asked.
QByteArray jp2Box(const char* type, const QByteArray& content, BoxLength length = BoxLength::plain);
// A JP2 file: signature, file type, header and the codestream box.
QByteArray jp2File(const QByteArray& codestream, BoxLength codestreamLength = BoxLength::plain);

}  // namespace korvane::test

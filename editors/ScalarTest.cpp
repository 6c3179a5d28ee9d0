#include "editors/ScalarTest.h"

#include "platform/UnicodeText.h"

namespace korvane {

bool isControlScalar(char32_t scalar) {
    if (scalar >= 0x20 && scalar < 0x7F) {
        return false;  // printable ASCII, by far the most common case in ids and labels
    }
    // One definition of "control character" for the whole application: ask the platform's test
    // about a text made of this scalar alone.
    // (QString::fromUcs4 would drop a leading U+FEFF as a byte-order mark.)
    QString text;
    if (QChar::requiresSurrogates(scalar)) {
        text.append(QChar(QChar::highSurrogate(scalar)));
        text.append(QChar(QChar::lowSurrogate(scalar)));
    } else {
        text.append(QChar(static_cast<char16_t>(scalar)));
    }
    return containsControlCharacter(text);
}

}  // namespace korvane

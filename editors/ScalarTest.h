#pragma once

#include <QString>

namespace korvane {

// True as soon as one Unicode scalar of the text, in order, passes the test; false for an empty
// text. An unpaired surrogate is handed to the test as the code unit it is.
template <typename Test>
bool containsScalar(const QString& text, Test&& test) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t scalar = text.at(i).unicode();
        if (QChar::isHighSurrogate(scalar) && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (test(scalar)) {
            return true;
        }
    }
    return false;
}

// The control-character test on one scalar (general categories Cc and Cf), the same test as the
// platform's text-wide one.
bool isControlScalar(char32_t scalar);

}  // namespace korvane

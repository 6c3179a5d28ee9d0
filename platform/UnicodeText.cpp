#include "platform/UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <algorithm>
#include <memory>

namespace korvane {

namespace {

const icu::Normalizer2* nfcNormalizer() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) ? normalizer : nullptr;
}

}  // namespace

bool containsControlCharacter(const QString& text) {
    const auto* units = reinterpret_cast<const UChar*>(text.utf16());
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 scalar;
        U16_NEXT(units, i, length, scalar);
        const int8_t type = u_charType(scalar);
        if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR) {
            return true;
        }
    }
    return false;
}

bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar unit) { return unit.unicode() < 0x80; });
}

QString nfc(const QString& text) {
    const icu::Normalizer2* normalizer = nfcNormalizer();
    if (normalizer == nullptr) {
        return text;
    }
    const icu::UnicodeString source = toUnicodeString(text);
    UErrorCode status = U_ZERO_ERROR;
    if (normalizer->isNormalized(source, status) && U_SUCCESS(status)) {
        return text;
    }
    status = U_ZERO_ERROR;
    const icu::UnicodeString composed = normalizer->normalize(source, status);
    return U_SUCCESS(status) ? fromUnicodeString(composed) : text;
}

QString lowercasedRoot(const QString& text) {
    icu::UnicodeString value = toUnicodeString(text);
    value.toLower(icu::Locale::getRoot());
    return fromUnicodeString(value);
}

QString foldedForSearch(const QString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decomposer = icu::Normalizer2::getNFKDInstance(status);
    const icu::UnicodeString source = toUnicodeString(text);
    icu::UnicodeString unwidened;
    for (int32_t i = 0; i < source.length();) {
        const UChar32 c = source.char32At(i);
        const int32_t type = u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE);
        icu::UnicodeString decomposition;
        if (U_SUCCESS(status) && (type == U_DT_WIDE || type == U_DT_NARROW) &&
            decomposer->getRawDecomposition(c, decomposition)) {
            unwidened.append(decomposition);
        } else {
            unwidened.append(c);
        }
        i += U16_LENGTH(c);
    }
    unwidened.foldCase(U_FOLD_CASE_DEFAULT);
    return nfc(fromUnicodeString(unwidened));
}

bool textEquals(const QString& a, const QString& b) {
    return a == b || nfc(a) == nfc(b);
}

qsizetype utf8Length(const QString& text) {
    qsizetype bytes = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80) {
            bytes += 1;
        } else if (unit < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size &&
                   QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;  // includes lone surrogates, which UTF-8 encoding replaces by U+FFFD
        }
    }
    return bytes;
}

qsizetype graphemeCount(const QString& text) {
    if (text.isEmpty()) {
        return 0;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !iterator) {
        return toUnicodeString(text).countChar32();
    }
    const icu::UnicodeString value = toUnicodeString(text);
    iterator->setText(value);
    qsizetype count = 0;
    iterator->first();
    while (iterator->next() != icu::BreakIterator::DONE) {
        ++count;
    }
    return count;
}

bool hasNumericValue(char32_t scalar) {
    return u_getNumericValue(static_cast<UChar32>(scalar)) != U_NO_NUMERIC_VALUE;
}

std::optional<double> numericValue(char32_t scalar) {
    const double value = u_getNumericValue(static_cast<UChar32>(scalar));
    if (value == U_NO_NUMERIC_VALUE) {
        return std::nullopt;
    }
    return value;
}

}  // namespace korvane

#pragma once

#include <optional>

#include <unicode/unistr.h>
#include <QString>

namespace korvane {

// The one control-character test of the whole application: true when any scalar of the text is
// of general category Cc or Cf (tab, line feed, U+0085, U+200B, U+200E...). Empty text: false.
bool containsControlCharacter(const QString& text);

// True when every code unit is ASCII: such a text is composed already, and its case mappings
// and foldings are those of A to Z alone. Empty text: true.
bool isAscii(const QString& text);

// Unicode canonical composition.
QString nfc(const QString& text);

// Lower-casing with the root locale (the standard Unicode mapping, no language tailoring).
QString lowercasedRoot(const QString& text);

// The form in which searches compare texts, ignoring case and width only: full-width and
// half-width forms become their ordinary ones ("ＡＢ", "ｶﾀｶﾅ", U+3000), then full case folding,
// then NFC. Accents and other compatibility forms ("①") stay as they are.
QString foldedForSearch(const QString& text);

// Text equality as the data model means it: the NFC forms are compared.
bool textEquals(const QString& a, const QString& b);

// Lengths: UTF-8 bytes, and user-perceived characters (extended grapheme clusters).
qsizetype utf8Length(const QString& text);
qsizetype graphemeCount(const QString& text);

// True when the scalar has a Unicode numeric value (digits, ①, Ⅻ, 五 ...).
bool hasNumericValue(char32_t scalar);
// The numeric value, when it has one.
std::optional<double> numericValue(char32_t scalar);

// Cheap views between Qt's and ICU's UTF-16 strings.
inline icu::UnicodeString toUnicodeString(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}
inline QString fromUnicodeString(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace korvane

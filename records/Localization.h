#pragma once

#include <concepts>
#include <optional>
#include <string_view>
#include <type_traits>

#include <QHash>
#include <QString>
#include <QStringList>

#include "platform/RegularExpression.h"

namespace korvane {

// A text to show: its Japanese template with one placeholder ("{" index "}") per argument, and
// the arguments as texts. The template is also the key of its English translation.
struct LocalizedText {
    QString templateText;
    QStringList arguments;

    LocalizedText() = default;
    explicit LocalizedText(const QString& literal) : templateText(literal) {}
    explicit LocalizedText(const char* literal) : templateText(QString::fromUtf8(literal)) {}

    LocalizedText& appendLiteral(const QString& literal);
    LocalizedText& appendTextArgument(const QString& value);
    LocalizedText& appendNumberArgument(qint64 value);

    bool operator==(const LocalizedText&) const = default;
};

// Translates the template (for the given language code, or the interface language) and then
// fills in its placeholders from the arguments.
QString localized(const LocalizedText& text, const std::optional<QString>& languageCode = {});

namespace detail {

// Counts the arguments a template asks for and refuses, at compile time, one whose placeholders
// are not exactly 0, 1, ... N-1.
consteval int placeholderArity(std::string_view text) {
    bool seen[32] = {};
    int highest = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') {
            continue;
        }
        size_t j = i + 1;
        int index = 0;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            index = index * 10 + (text[j] - '0');
            if (index >= 32) {
                throw "a placeholder index above 31";
            }
            ++j;
        }
        if (j == i + 1 || j >= text.size() || text[j] != '}') {
            continue;
        }
        seen[index] = true;
        highest = index > highest ? index : highest;
        i = j;
    }
    for (int index = 0; index <= highest; ++index) {
        if (!seen[index]) {
            throw "placeholders must be numbered 0, 1, 2... without gaps";
        }
    }
    return highest + 1;
}

template <int Arity>
struct CheckedTemplate {
    const char* text;
    template <size_t N>
    consteval CheckedTemplate(const char (&literal)[N]) : text(literal) {
        if (placeholderArity(std::string_view(literal, N - 1)) != Arity) {
            throw "the number of arguments differs from the template's placeholders";
        }
    }
};

// The template already holds the placeholders, so only the argument texts are added.
inline void appendArgument(LocalizedText& text, const QString& value) {
    text.arguments.append(value);
}
template <std::integral Number>
    requires(!std::same_as<Number, bool> && !std::same_as<Number, char>)
void appendArgument(LocalizedText& text, Number value) {
    text.arguments.append(QString::number(static_cast<qint64>(value)));
}

}  // namespace detail

// The everyday form: localized(<template with {0} and {1}>, total, done). The template is checked against
// the arguments when the program is compiled; texts and integers are the only arguments.
template <typename... Arguments>
QString localized(
    std::type_identity_t<detail::CheckedTemplate<static_cast<int>(sizeof...(Arguments))>> format,
    const Arguments&... arguments) {
    LocalizedText text(format.text);
    (detail::appendArgument(text, arguments), ...);
    return localized(text);
}

// The English text of a Japanese text, or the text itself.
QString translate(const QString& text, const std::optional<QString>& languageCode = {});

enum class AppLanguage { system, japanese, english };

QString textValue(AppLanguage language);
AppLanguage appLanguageFromStored(const QVariant& stored);
QString displayName(AppLanguage language);
const QList<AppLanguage>& allAppLanguages();
inline size_t qHash(AppLanguage language, size_t seed = 0) {
    return ::qHash(textValue(language), seed);
}

inline constexpr const char* interfaceLanguageKey = "KorvaneInterfaceLanguage";

// "ja" or "en" for the user's preferred languages (most wanted first) and the choice.
QString resolvedLanguageCode(const QStringList& preferredLanguages, AppLanguage language);

// The choice stored in the standard user defaults, read afresh on every call.
AppLanguage storedLanguage();

// The English table, loaded once at the first English lookup; empty when it cannot be read.
const QHash<QString, QString>& englishTable();

// Compiles a pattern of the platform's engine; an invalid pattern throws RegexError unchanged.
RegularExpression makeRegularExpression(const QString& pattern, uint32_t options = 0);

// Test seams: forget the loaded table and read it from `path` at the next English lookup; how
// often the table was read since.
void resetEnglishTableForTesting(const QString& path);
int englishTableLoadCountForTesting();

}  // namespace korvane

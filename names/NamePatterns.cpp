#include "names/NamePatterns.h"

#include <algorithm>
#include <list>
#include <mutex>

#include <unicode/brkiter.h>
#include <unicode/regex.h>

#include "platform/UnicodeText.h"

namespace korvane::name_patterns {

namespace {

const QString extensionAlternatives = QStringLiteral(
    "(?:jpe?g|heic|heif|png|tiff?|webp|arw|cr[23]|nef|nrw|raf|orf|rw2|dng|pef|3fr|fff|iiq|mos|srw|"
    "x3f)");

const QString boundary = QStringLiteral("\\p{scx=Hani}\\p{scx=Hira}\\p{scx=Kana}\\p{No}");

// A name character that is not Japanese script or a list number: only these glue a name to
// its neighbour, so that names written straight into Japanese sentences are still found.
QString nameCharacterOutsideProse() {
    return QStringLiteral("[[\\p{L}\\p{N}\\p{M}_.\\-]--[") + boundary + QStringLiteral("]]");
}

QString guardBefore() {
    return QStringLiteral("(?<!") + nameCharacterOutsideProse() + ")";
}

// A full stop or hyphen that ends a sentence does not glue the name to what follows.
QString guardAfterEndingSentence() {
    return QStringLiteral("(?![[\\p{L}\\p{N}\\p{M}_]--[") + boundary + QStringLiteral("]]|[.\\-]") +
           nameCharacterOutsideProse() + ")";
}

const QString strictGuardBefore = QStringLiteral("(?<![\\p{L}\\p{N}\\p{M}_.-])");
const QString strictGuardAfter = QStringLiteral("(?![\\p{L}\\p{N}\\p{M}_.-])");

// The guard classes are closed under case already, so the case-insensitive flag cannot change
// what they match; outside its reach they compile several times faster, which matters for the
// sixty template expressions of a camera rule.
QString caseExact(const QString& guard) {
    return QStringLiteral("(?-i:") + guard + ")";
}

uint32_t caseFlags(bool caseSensitive) {
    return caseSensitive ? 0u : static_cast<uint32_t>(UREGEX_CASE_INSENSITIVE);
}

// Walks a template by user-perceived character, so that a "#" carrying a combining mark stays a
// literal, as the template's author sees it.
template <typename Visit>
void forEachCharacter(const QString& text, Visit&& visit) {
    bool ascii = true;
    for (QChar unit : text) {
        if (unit.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            visit(text.mid(i, 1));
        }
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    const icu::UnicodeString value = toUnicodeString(text);
    if (U_FAILURE(status) || !iterator) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            visit(text.mid(i, 1));
        }
        return;
    }
    iterator->setText(value);
    int32_t start = iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE;
         start = end, end = iterator->next()) {
        visit(text.mid(start, end - start));
    }
}

// Escapes ASCII punctuation only: a backslash before a letter or digit would change its meaning.
QString escaped(const QString& literal) {
    QString out;
    out.reserve(literal.size() * 2);
    for (QChar unit : literal) {
        const char16_t code = unit.unicode();
        if (code <= 0x20 || code == 0x7f) {
            // Spaces and control characters as code escapes, so no flag can make them special.
            out += QStringLiteral("\\x{%1}").arg(code, 0, 16);
            continue;
        }
        if (code < 0x80 && !unit.isLetterOrNumber()) {
            out += QLatin1Char('\\');
        }
        out += unit;
    }
    return out;
}

}  // namespace

QString gluedExtensionPattern() {
    return QStringLiteral("(?<=[0-9])\\.?(?:") + extensionAlternatives +
           QStringLiteral(")(?=$|[^\\p{L}\\p{N}]|[") + boundary + "])";
}

QString fullNamePattern() {
    return guardBefore() +
           QStringLiteral("[[\\p{L}\\p{N}_]--[\\p{No}]][\\p{L}\\p{N}\\p{M}_.-]{0,1023}?\\.") +
           extensionAlternatives + guardAfterEndingSentence();
}

QString longTokenPattern() {
    return QStringLiteral("[\\p{L}\\p{N}_][\\p{L}\\p{N}\\p{M}_.-]{5,}");
}

QString proseBoundaryClass() {
    return QStringLiteral("[") + boundary + "]";
}

QStringList templateCharacters(const QString& templ) {
    QStringList characters;
    forEachCharacter(templ, [&](const QString& character) { characters.append(character); });
    return characters;
}

QString templateBody(const QString& templ, bool lookAlike) {
    QString body;
    forEachCharacter(templ, [&](const QString& character) {
        if (character == QLatin1String("#")) {
            body += lookAlike ? QStringLiteral("[0-9OoIiLl]") : QStringLiteral("[0-9]");
        } else if (character == QLatin1String("@")) {
            body += QStringLiteral("[A-Za-z0-9]");
        } else {
            body += escaped(character);
        }
    });
    return body;
}

bool hasSeparator(const QString& suffixPattern) {
    // The digit classes hold a hyphen of their own.
    const QString separators = QString(suffixPattern).remove(QStringLiteral("[0-9]"));
    return separators.contains(QLatin1Char('_')) || separators.contains(QLatin1Char('-'));
}

std::vector<TextRange> fullNameWindows(const QString& text) {
    // 1024 code points of start and run before the period, in UTF-16 units; then the period and
    // an extension of at most four letters.
    constexpr qsizetype before = 2048;
    constexpr qsizetype after = 5;
    std::vector<TextRange> windows;
    for (qsizetype period = text.indexOf(QLatin1Char('.')); period >= 0;
         period = text.indexOf(QLatin1Char('.'), period + 1)) {
        const qsizetype start = std::max<qsizetype>(0, period - before);
        const qsizetype end = std::min(text.size(), period + after);
        if (!windows.empty() && start <= windows.back().end()) {
            windows.back().length = end - windows.back().start;
        } else {
            windows.push_back({start, end - start});
        }
    }
    return windows;
}

std::optional<RegularExpression> compileOrNothing(const QString& pattern, uint32_t flags,
                                                  Compilation compilation) {
    try {
        if (compilation == Compilation::everyCall) {
            return RegularExpression::uncached(pattern, flags);
        }
        return RegularExpression(pattern, flags);
    } catch (const RegexError&) {
        return std::nullopt;
    }
}

std::optional<PrefixTemplate> compilePrefixTemplate(const QString& templ, Compilation compilation) {
    const QStringList characters = templateCharacters(templ);
    const qsizetype firstDigit = characters.indexOf(QStringLiteral("#"));
    if (firstDigit <= 0) {
        return std::nullopt;
    }
    QString prefix;
    for (qsizetype i = 0; i < firstDigit; ++i) {
        if (characters[i] == QLatin1String("@")) {
            return std::nullopt;
        }
        prefix += characters[i];
    }
    QString suffixPattern;
    for (qsizetype i = firstDigit; i < characters.size(); ++i) {
        const QString& character = characters[i];
        if (character == QLatin1String("#")) {
            suffixPattern += QStringLiteral("[0-9]");
        } else if (character == QLatin1String("_") || character == QLatin1String("-")) {
            suffixPattern += character;
        } else {
            return std::nullopt;
        }
    }
    auto matcher = compileOrNothing(QStringLiteral("\\A") + suffixPattern + QStringLiteral("\\z"),
                                    0, compilation);
    if (!matcher) {
        return std::nullopt;
    }
    return PrefixTemplate{prefix, suffixPattern, *matcher, characters.size() - firstDigit};
}

namespace {

// One alternative per template, in order, each with its own guards: the alternatives that hold a
// separator may touch Japanese script, bare digits may not (2023年, 15000円). Two rewritings keep
// every match as it is. An alternative written again is left out, since where its first copy
// failed it fails too (the camera templates repeat each number part six times). Neighbours with
// the same guards share them, "G(?:A|B)H" trying what "GAH|GBH" tries in the same order, so that
// the look-behind is tested once a position instead of once an alternative.
QString bareNumberPattern(const std::vector<PrefixTemplate>& prefixTemplates) {
    struct Alternative {
        QString before;
        QString body;
        QString after;
    };
    std::vector<Alternative> alternatives;
    QStringList written;
    for (const PrefixTemplate& prefixTemplate : prefixTemplates) {
        Alternative alternative;
        alternative.body = prefixTemplate.suffixPattern;
        if (hasSeparator(prefixTemplate.suffixPattern)) {
            alternative.before = guardBefore();
            alternative.after = QStringLiteral("(?!") + nameCharacterOutsideProse() + ")";
        } else {
            alternative.before = strictGuardBefore;
            alternative.after = strictGuardAfter;
        }
        const QString whole = alternative.before + alternative.body + alternative.after;
        if (written.contains(whole)) {
            continue;
        }
        written.append(whole);
        alternatives.push_back(std::move(alternative));
    }
    QStringList groups;
    for (size_t first = 0; first < alternatives.size();) {
        size_t end = first + 1;
        QStringList bodies{alternatives[first].body};
        while (end < alternatives.size() &&
               alternatives[end].before == alternatives[first].before &&
               alternatives[end].after == alternatives[first].after) {
            bodies.append(alternatives[end].body);
            ++end;
        }
        groups.append(alternatives[first].before + QStringLiteral("(?:") +
                      bodies.join(QLatin1Char('|')) + ")" + alternatives[first].after);
        first = end;
    }
    return QStringLiteral("(?:") + groups.join(QLatin1Char('|')) + ")";
}

std::shared_ptr<const CompiledRule> compile(const RuleShape& shape, Compilation compilation) {
    auto rule = std::make_shared<CompiledRule>();
    rule->templates = shape.templates;
    rule->caseSensitive = shape.caseSensitive;
    rule->stripsGluedExtensions = shape.stripsGluedExtensions;
    rule->acceptsEveryName = shape.acceptsEveryName;

    rule->gluedExtension =
        compileOrNothing(gluedExtensionPattern(), UREGEX_CASE_INSENSITIVE, compilation);
    rule->fullName = compileOrNothing(fullNamePattern(), UREGEX_CASE_INSENSITIVE, compilation);
    rule->longToken = compileOrNothing(longTokenPattern(), 0, compilation);

    const uint32_t flags = caseFlags(shape.caseSensitive);
    for (const QString& templ : shape.templates) {
        const QString body = templateBody(templ, false);
        const QString before = caseExact(guardBefore());
        const QString after = caseExact(guardAfterEndingSentence());
        rule->exactForms.push_back(compileOrNothing(before + body + after, flags, compilation));
        rule->lookAlikeForms.push_back(
            compileOrNothing(before + templateBody(templ, true) + after, flags, compilation));
        rule->wholeNameForms.push_back(compileOrNothing(
            QStringLiteral("\\A") + body + QStringLiteral("\\z"), flags, compilation));
        if (auto prefixTemplate = compilePrefixTemplate(templ, compilation)) {
            rule->prefixTemplates.push_back(std::move(*prefixTemplate));
        }
    }
    rule->screen = TemplateScreen(shape.templates, shape.caseSensitive);
    for (size_t i = 0; i < rule->prefixTemplates.size(); ++i) {
        size_t first = 0;
        while (rule->prefixTemplates[first].suffixPattern !=
               rule->prefixTemplates[i].suffixPattern) {
            ++first;
        }
        rule->firstWithSameSuffix.push_back(first);
    }
    if (!rule->prefixTemplates.empty()) {
        rule->bareNumbers =
            compileOrNothing(bareNumberPattern(rule->prefixTemplates), flags, compilation);
    }
    return rule;
}

}  // namespace

std::shared_ptr<const CompiledRule> compiledRule(const RuleShape& shape, Compilation compilation) {
    if (compilation == Compilation::everyCall) {
        return compile(shape, compilation);
    }
    // Most recently used first; a few rules are in use at a time, but the settings sheet makes a
    // new one at every key press, so the cache stays small.
    static std::mutex mutex;
    static std::list<std::pair<RuleShape, std::shared_ptr<const CompiledRule>>> recent;
    constexpr size_t capacity = 32;
    {
        std::lock_guard lock(mutex);
        for (auto it = recent.begin(); it != recent.end(); ++it) {
            if (it->first == shape) {
                recent.splice(recent.begin(), recent, it);
                return recent.front().second;
            }
        }
    }
    auto rule = compile(shape, compilation);  // outside the lock: compiling is slow
    std::lock_guard lock(mutex);
    recent.emplace_front(shape, rule);
    if (recent.size() > capacity) {
        recent.pop_back();
    }
    return rule;
}

}  // namespace korvane::name_patterns

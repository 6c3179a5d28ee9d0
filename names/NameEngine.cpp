#include "names/NameEngine.h"

#include <algorithm>
#include <map>
#include <vector>

#include <unicode/uniset.h>
#include <unicode/utf16.h>

#include "platform/UnicodeText.h"

namespace korvane {

namespace {

QSet<QString> extensionSet(const char* text) {
    QSet<QString> set;
    for (const QString& piece :
         QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        set.insert(piece);
    }
    return set;
}

// The start of the path extension of the text's last path component, or -1: a component that
// starts with its only period, or ends in one, has none.
qsizetype pathExtensionStart(const QString& text) {
    const qsizetype componentStart = text.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype period = text.lastIndexOf(QLatin1Char('.'));
    if (period < componentStart || period == componentStart || period == text.size() - 1) {
        return -1;
    }
    return period + 1;
}

// The text as the stages search it, with a mark on each unit that was written in full width.
struct SearchText {
    QString text;
    std::vector<qsizetype> foldedBefore;  // empty when nothing was folded

    bool holdsFolded(const TextRange& range) const {
        return !foldedBefore.empty() && foldedBefore[static_cast<size_t>(range.end())] >
                                            foldedBefore[static_cast<size_t>(range.start)];
    }
};

// Full-width digits, Latin letters, low line and full stop as their ASCII forms. Each is one
// UTF-16 unit both ways, so every range stays where it was.
std::vector<bool> foldFullWidth(QString& text) {
    std::vector<bool> folded;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        const bool fold = (unit >= 0xFF10 && unit <= 0xFF19) ||
                          (unit >= 0xFF21 && unit <= 0xFF3A) ||
                          (unit >= 0xFF41 && unit <= 0xFF5A) || unit == 0xFF3F || unit == 0xFF0E;
        if (!fold) {
            continue;
        }
        if (folded.empty()) {
            folded.assign(static_cast<size_t>(text.size()), false);
        }
        text[i] = QChar(static_cast<char16_t>(unit - 0xFEE0));
        folded[static_cast<size_t>(i)] = true;
    }
    return folded;
}

SearchText prepare(const QString& input, const name_patterns::CompiledRule& rule, bool ocr) {
    QString text = input;
    std::vector<bool> folded = foldFullWidth(text);
    if (ocr && rule.stripsGluedExtensions && rule.gluedExtension) {
        const std::vector<RegexMatch> glued = rule.gluedExtension->matches(text);
        if (!glued.empty()) {
            QString replaced;
            std::vector<bool> replacedFolded;
            replaced.reserve(text.size());
            qsizetype copied = 0;
            auto copyUpTo = [&](qsizetype end) {
                replaced += QStringView(text).mid(copied, end - copied);
                if (!folded.empty()) {
                    replacedFolded.insert(replacedFolded.end(), folded.begin() + copied,
                                          folded.begin() + end);
                }
            };
            for (const RegexMatch& match : glued) {
                copyUpTo(match.range.start);
                replaced += QLatin1Char(' ');
                if (!folded.empty()) {
                    replacedFolded.push_back(false);
                }
                copied = match.range.end();
            }
            copyUpTo(text.size());
            text = std::move(replaced);
            folded = std::move(replacedFolded);
        }
    }
    SearchText search{std::move(text), {}};
    if (!folded.empty()) {
        search.foldedBefore.resize(folded.size() + 1, 0);
        for (size_t i = 0; i < folded.size(); ++i) {
            search.foldedBefore[i + 1] = search.foldedBefore[i] + (folded[i] ? 1 : 0);
        }
    }
    return search;
}

// Name characters that stand next to a name only because Japanese script or a list number is
// no longer taken as part of it; prose may be glued to such a name.
const icu::UnicodeSet& gluedProse() {
    static const icu::UnicodeSet set = [] {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeSet built(
            icu::UnicodeString(u"[[\\p{L}\\p{N}\\p{M}_.\\-]&[\\p{scx=Hani}\\p{scx=Hira}"
                               u"\\p{scx=Kana}\\p{No}]]"),
            status);
        built.freeze();
        return built;
    }();
    return set;
}

bool gluedProseAt(const QString& text, qsizetype before, qsizetype after) {
    const auto* units = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = static_cast<int32_t>(text.size());
    if (before > 0) {
        UChar32 scalar;
        auto index = static_cast<int32_t>(before);
        U16_PREV(units, 0, index, scalar);
        if (gluedProse().contains(scalar)) {
            return true;
        }
    }
    if (after < length) {
        UChar32 scalar;
        auto index = static_cast<int32_t>(after);
        U16_NEXT(units, index, length, scalar);
        if (gluedProse().contains(scalar)) {
            return true;
        }
    }
    return false;
}

bool isLongTokenName(QStringView token) {
    if (!token.contains(QLatin1Char('_')) && !token.contains(QLatin1Char('-'))) {
        return false;
    }
    const auto* units = reinterpret_cast<const UChar*>(token.utf16());
    const auto length = static_cast<int32_t>(token.size());
    int numbers = 0;
    for (int32_t i = 0; i < length;) {
        UChar32 scalar;
        U16_NEXT(units, i, length, scalar);
        if (hasNumericValue(static_cast<char32_t>(scalar)) && ++numbers >= 3) {
            return true;
        }
    }
    return false;
}

// Number parts are made of ASCII digits, "_" and "-" alone, so nothing else can be one.
bool couldBeNumberPart(const QString& name) {
    for (QChar unit : name) {
        const char16_t code = unit.unicode();
        if (!((code >= u'0' && code <= u'9') || code == u'_' || code == u'-')) {
            return false;
        }
    }
    return !name.isEmpty();
}

// Whether the completions all have the same key; the first that differs decides.
bool haveOneKey(const QStringList& completions, bool caseSensitive) {
    const QString first = nameKey(completions.first(), caseSensitive);
    for (qsizetype i = 1; i < completions.size(); ++i) {
        if (nameKey(completions[i], caseSensitive) != first) {
            return false;
        }
    }
    return true;
}

// Accepted candidates by the start of their range; accepted ranges never overlap, so the map is
// also their text order and a claim is checked against two neighbours only.
class AcceptedNames {
public:
    bool overlaps(const TextRange& range) const {
        auto next = m_names.lower_bound(range.start);
        if (next != m_names.end() && next->first < range.end()) {
            return true;
        }
        if (next != m_names.begin() && std::prev(next)->second.range.end() > range.start) {
            return true;
        }
        return false;
    }
    void accept(NameCandidate candidate) {
        const qsizetype start = candidate.range.start;
        m_names.emplace(start, std::move(candidate));
    }
    QList<NameCandidate> inOrder() const {
        QList<NameCandidate> list;
        list.reserve(static_cast<qsizetype>(m_names.size()));
        for (const auto& [start, candidate] : m_names) {
            list.append(candidate);
        }
        return list;
    }

private:
    std::map<qsizetype, NameCandidate> m_names;
};

}  // namespace

QString normalizeName(const QString& name) {
    const QString composed = nfc(name.trimmed());
    const qsizetype extension = pathExtensionStart(composed);
    if (extension >= 0 && photoExtensions().contains(lowercasedRoot(composed.mid(extension)))) {
        return composed.left(extension - 1);
    }
    return composed;
}

QString nameKey(const QString& name, bool caseSensitive) {
    const QString normalized = normalizeName(name);
    if (caseSensitive) {
        return normalized;
    }
    if (isAscii(normalized)) {
        return normalized.toLower();
    }
    // Composed again after lower-casing, so that equal keys mean equal texts.
    return nfc(lowercasedRoot(normalized));
}

bool isStorableName(const QString& text) {
    return !text.isEmpty() && utf8Length(text) <= 1024 && !text.contains(QLatin1Char('/')) &&
           !text.contains(QLatin1Char('\\')) && !containsControlCharacter(text);
}

bool templateMatches(const QString& templ, bool caseSensitive, const QString& name) {
    const auto expression = name_patterns::compileOrNothing(
        QStringLiteral("\\A") + name_patterns::templateBody(templ, false) + QStringLiteral("\\z"),
        caseSensitive ? 0u : static_cast<uint32_t>(UREGEX_CASE_INSENSITIVE),
        name_patterns::Compilation::cached);
    return expression && expression->firstMatch(name).has_value();
}

std::optional<PrefixTemplate> compilePrefixTemplate(const QString& templ) {
    return name_patterns::compilePrefixTemplate(templ, name_patterns::Compilation::cached);
}

QString renderTemplateExample(const QString& templ, qint64 number) {
    const QString digits = QString::number(number);
    QString out;
    qsizetype run = 0;
    auto flush = [&] {
        if (run == 0) {
            return;
        }
        out += digits.size() >= run ? digits.right(run)
                                    : QString(run - digits.size(), QLatin1Char('0')) + digits;
        run = 0;
    };
    for (const QString& character : name_patterns::templateCharacters(templ)) {
        if (character == QLatin1String("#")) {
            ++run;
            continue;
        }
        flush();
        out += character == QLatin1String("@") ? QStringLiteral("A") : character;
    }
    flush();
    return out;
}

const QSet<QString>& photoExtensions() {
    static const QSet<QString> set = extensionSet(
        "jpg jpeg heic heif png tif tiff webp arw cr2 cr3 nef nrw raf orf rw2 dng pef "
        "3fr fff iiq mos srw x3f");
    return set;
}

const QSet<QString>& rawExtensions() {
    static const QSet<QString> set =
        extensionSet("arw cr2 cr3 nef nrw raf orf rw2 dng pef 3fr fff iiq mos srw x3f");
    return set;
}

void sortMatchesByLocation(QList<NameCandidate>& candidates) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const NameCandidate& a, const NameCandidate& b) {
                         return a.range.start < b.range.start;
                     });
}

namespace name_patterns {

bool ruleMatches(const QString& name, const CompiledRule& rule) {
    if (rule.acceptsEveryName) {
        return true;
    }
    const QString normalized = normalizeName(name);
    const std::vector<bool> possible = rule.screen.possibleTemplates(normalized).withDigits;
    for (size_t i = 0; i < rule.wholeNameForms.size(); ++i) {
        const auto& form = rule.wholeNameForms[i];
        if (possible[i] && form && form->firstMatch(normalized)) {
            return true;
        }
    }
    return false;
}

QList<ExtractedName> extractNames(const QString& input, const CompiledRule& rule, bool ocr,
                                  bool lenient) {
    if (input.isEmpty()) {
        return {};
    }
    const SearchText search = prepare(input, rule, ocr);
    const QString& text = search.text;
    AcceptedNames accepted;

    // The name is made only for text nobody claimed yet: a long token spanning a whole line of
    // names would otherwise be normalised for nothing.
    auto claim = [&](const TextRange& range, bool needsReview, bool storableOnly) {
        if (accepted.overlaps(range)) {
            return;
        }
        QString name = normalizeName(text.mid(range.start, range.length));
        if (storableOnly && !isStorableName(name)) {
            return;
        }
        accepted.accept(
            NameCandidate{range, std::move(name), needsReview || search.holdsFolded(range)});
    };

    if (rule.fullName) {
        // Only near a period: a long line of Japanese without one would otherwise cost a search of
        // up to 1024 characters at every position.
        for (const TextRange& window : fullNameWindows(text)) {
            for (const RegexMatch& match : rule.fullName->matches(
                     text, window.start, window.end(), RegularExpression::Bounds::transparent)) {
                const TextRange& range = match.range;
                claim(range, gluedProseAt(text, range.start, range.end()), true);
            }
        }
    }

    const TemplateScreen::Possible possible = rule.screen.possibleTemplates(text);
    for (size_t i = 0; i < rule.exactForms.size(); ++i) {
        if (!possible.withLookAlikes[i]) {
            continue;
        }
        if (const auto& exact = rule.exactForms[i]; exact && possible.withDigits[i]) {
            for (const RegexMatch& match : exact->matches(text)) {
                claim(match.range, false, true);
            }
        }
        if (ocr && rule.lookAlikeForms[i]) {
            for (const RegexMatch& match : rule.lookAlikeForms[i]->matches(text)) {
                claim(match.range, true, true);
            }
        }
    }

    const bool bareNumbersRun = !(ocr && !lenient);
    if (bareNumbersRun && rule.bareNumbers) {
        for (const RegexMatch& match : rule.bareNumbers->matches(text)) {
            claim(match.range, true, true);
        }
    }

    if (rule.longToken) {
        for (const RegexMatch& match : rule.longToken->matches(text)) {
            const QStringView token = QStringView(text).mid(match.range.start, match.range.length);
            if (isLongTokenName(token)) {
                claim(match.range, true, false);
            }
        }
    }

    const QList<NameCandidate> candidates = accepted.inOrder();
    QList<ExtractedName> names;
    names.reserve(candidates.size());
    for (const NameCandidate& candidate : candidates) {
        ExtractedName name{candidate.name, candidate.needsReview};
        if (bareNumbersRun && !rule.prefixTemplates.empty() && couldBeNumberPart(name.name)) {
            QStringList completions;
            std::vector<bool> matched(rule.prefixTemplates.size(), false);
            for (size_t i = 0; i < rule.prefixTemplates.size(); ++i) {
                const PrefixTemplate& prefixTemplate = rule.prefixTemplates[i];
                const size_t first = rule.firstWithSameSuffix[i];
                matched[i] = first < i ? matched[first]
                                       : name.name.size() == prefixTemplate.suffixLength &&
                                             prefixTemplate.matcher.matchesWhole(name.name);
                if (matched[i]) {
                    completions.append(prefixTemplate.prefix + name.name);
                }
            }
            if (!completions.isEmpty() && !ruleMatches(name.name, rule)) {
                if (haveOneKey(completions, rule.caseSensitive)) {
                    name.name = completions.first();
                }
                name.needsReview = true;
            }
        }
        names.append(std::move(name));
    }
    return names;
}

}  // namespace name_patterns

namespace {

const QStringList& cameraTemplates() {
    static const QStringList templates = [] {
        QStringList list;
        for (const char* prefix : {"DSC_", "DSC", "DSCF", "IMG_", "_DSC", "P"}) {
            for (int digits = 4; digits <= 8; ++digits) {
                list.append(QString::fromLatin1(prefix) + QString(digits, QLatin1Char('#')));
            }
        }
        return list;
    }();
    return templates;
}

bool isTemplateSeparator(QChar unit) {
    return unit == QLatin1Char(',') || unit == QChar(0x3001) || unit == QLatin1Char('\n') ||
           unit == QLatin1Char('\r');
}

// Trims white space but not line breaks: the pieces hold none, since line feed and carriage
// return split, and the other line breaks stay inside a piece.
QString trimmedOfWhiteSpace(const QString& piece) {
    auto isWhiteSpace = [](QChar unit) {
        const char16_t code = unit.unicode();
        const bool lineBreak =
            (code >= 0x0A && code <= 0x0D) || code == 0x85 || code == 0x2028 || code == 0x2029;
        return unit.isSpace() && !lineBreak;
    };
    qsizetype start = 0;
    qsizetype end = piece.size();
    while (start < end && isWhiteSpace(piece.at(start))) {
        ++start;
    }
    while (end > start && isWhiteSpace(piece.at(end - 1))) {
        --end;
    }
    return piece.mid(start, end - start);
}

}  // namespace

QStringList ruleTemplates(const NamingRule& rule) {
    switch (rule.profile) {
        case NameProfile::date:
            return {QStringLiteral("_####_####")};
        case NameProfile::camera:
            return cameraTemplates();
        case NameProfile::extensionOnly:
            return {};
        case NameProfile::custom:
            break;
    }
    QStringList templates;
    qsizetype start = 0;
    const QString& text = rule.templates;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isTemplateSeparator(text.at(i))) {
            const QString piece = trimmedOfWhiteSpace(text.mid(start, i - start));
            if (!piece.isEmpty()) {
                templates.append(piece);
            }
            start = i + 1;
        }
    }
    return templates;
}

bool ruleMatches(const QString& name, const NamingRule& rule) {
    if (rule.profile == NameProfile::extensionOnly) {
        return true;
    }
    const QString normalized = normalizeName(name);
    for (const QString& templ : ruleTemplates(rule)) {
        if (templateMatches(templ, rule.caseSensitive, normalized)) {
            return true;
        }
    }
    return false;
}

QList<ExtractedName> extractNames(const QString& text, const NamingRule& rule, bool ocr,
                                  bool lenient) {
    const auto compiled = name_patterns::compiledRule(name_patterns::ruleShape(rule),
                                                      name_patterns::Compilation::cached);
    return name_patterns::extractNames(text, *compiled, ocr, lenient);
}

namespace name_patterns {

RuleShape ruleShape(const NamingRule& rule) {
    RuleShape shape;
    shape.templates = ruleTemplates(rule);
    shape.caseSensitive = rule.caseSensitive;
    shape.stripsGluedExtensions =
        rule.profile == NameProfile::date || rule.profile == NameProfile::camera;
    shape.acceptsEveryName = rule.profile == NameProfile::extensionOnly;
    return shape;
}

}  // namespace name_patterns

}  // namespace korvane

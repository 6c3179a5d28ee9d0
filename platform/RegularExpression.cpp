#include "platform/RegularExpression.h"

#include <mutex>
#include <unordered_map>

#include <QHash>

#include "platform/UnicodeText.h"

namespace korvane {

namespace {

std::shared_ptr<const icu::RegexPattern> compile(const QString& pattern, uint32_t flags) {
    UParseError parseError{};
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<const icu::RegexPattern> compiled(
        icu::RegexPattern::compile(toUnicodeString(pattern), flags, parseError, status));
    if (U_FAILURE(status) || !compiled) {
        throw RegexError(std::string("The regular expression does not compile (") +
                         u_errorName(status) + ", offset " + std::to_string(parseError.offset) +
                         ")");
    }
    return compiled;
}

struct CacheKey {
    QString pattern;
    uint32_t flags;
    bool operator==(const CacheKey&) const = default;
};

struct CacheKeyHash {
    size_t operator()(const CacheKey& key) const { return qHash(key.pattern, key.flags); }
};

std::shared_ptr<const icu::RegexPattern> cachedCompile(const QString& pattern, uint32_t flags) {
    static std::mutex mutex;
    static std::unordered_map<CacheKey, std::shared_ptr<const icu::RegexPattern>, CacheKeyHash>
        cache;
    CacheKey key{pattern, flags};
    {
        std::lock_guard lock(mutex);
        if (auto found = cache.find(key); found != cache.end()) {
            return found->second;
        }
    }
    auto compiled = compile(pattern, flags);  // outside the lock: compiling is slow
    std::lock_guard lock(mutex);
    return cache.try_emplace(std::move(key), std::move(compiled)).first->second;
}

TextRange rangeOf(icu::RegexMatcher& matcher, int group) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t start = matcher.start(group, status);
    const int32_t end = matcher.end(group, status);
    if (U_FAILURE(status) || start < 0) {
        return {};
    }
    return {start, end - start};
}

}  // namespace

RegularExpression::RegularExpression(const QString& pattern, uint32_t flags)
    : RegularExpression(pattern, flags, cachedCompile(pattern, flags)) {}

RegularExpression::RegularExpression(QString pattern, uint32_t flags,
                                     std::shared_ptr<const icu::RegexPattern> compiled)
    : m_pattern(std::move(pattern)), m_flags(flags), m_compiled(std::move(compiled)) {}

RegularExpression RegularExpression::uncached(const QString& pattern, uint32_t flags) {
    return RegularExpression(pattern, flags, compile(pattern, flags));
}

template <typename Visit>
void RegularExpression::search(const QString& text, qsizetype from, qsizetype to, Bounds bounds,
                               Visit&& visit) const {
    // A read-only alias: searching part of a long text must not copy all of it.
    const icu::UnicodeString input(false, reinterpret_cast<const UChar*>(text.utf16()),
                                   static_cast<int32_t>(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(m_compiled->matcher(input, status));
    if (U_FAILURE(status) || !matcher) {
        return;
    }
    const qsizetype limit = to < 0 ? text.size() : to;
    // ICU's default bounds (opaque, anchoring) are those of the Apple platform's matching in a
    // range, which the texts' patterns were written for.
    matcher->region(from, limit, status);
    if (U_FAILURE(status)) {
        return;
    }
    if (bounds == Bounds::transparent) {
        matcher->useTransparentBounds(true);
        matcher->useAnchoringBounds(false);
    }
    const int groupCount = matcher->groupCount();
    while (matcher->find(status) && U_SUCCESS(status)) {
        RegexMatch match;
        match.range = rangeOf(*matcher, 0);
        match.groups.reserve(static_cast<size_t>(groupCount));
        for (int group = 1; group <= groupCount; ++group) {
            match.groups.push_back(rangeOf(*matcher, group));
        }
        if (!visit(std::move(match))) {
            return;
        }
    }
}

std::vector<RegexMatch> RegularExpression::matches(const QString& text, qsizetype from,
                                                   qsizetype to, Bounds bounds) const {
    std::vector<RegexMatch> found;
    search(text, from, to, bounds, [&](RegexMatch match) {
        found.push_back(std::move(match));
        return true;
    });
    return found;
}

std::optional<RegexMatch> RegularExpression::firstMatch(const QString& text, qsizetype from,
                                                        qsizetype to) const {
    std::optional<RegexMatch> first;
    search(text, from, to, Bounds::opaque, [&](RegexMatch match) {
        first = std::move(match);
        return false;
    });
    return first;
}

bool RegularExpression::matchesWhole(const QString& text) const {
    const icu::UnicodeString input = toUnicodeString(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(m_compiled->matcher(input, status));
    return U_SUCCESS(status) && matcher && matcher->matches(status) && U_SUCCESS(status);
}

}  // namespace korvane

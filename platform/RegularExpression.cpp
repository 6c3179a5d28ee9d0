#include "platform/RegularExpression.h"

#include <array>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include <QHash>

#include "platform/UnicodeText.h"

namespace korvane {

// The pattern with the matchers of finished searches. A few slots cover the threads that search
// with one expression at the same moment (the import's task beside the window's); a search that
// finds them all taken builds a matcher of its own and keeps it only if a slot is free again.
class RegularExpression::Compiled {
public:
    explicit Compiled(std::unique_ptr<const icu::RegexPattern> pattern)
        : m_pattern(std::move(pattern)) {}
    ~Compiled() {
        for (auto& slot : m_spare) {
            delete slot.load(std::memory_order_acquire);
        }
    }
    Compiled(const Compiled&) = delete;
    Compiled& operator=(const Compiled&) = delete;

    const icu::RegexPattern& pattern() const { return *m_pattern; }

    // A matcher over `input` with the whole of it as region and the default bounds, or null.
    icu::RegexMatcher* take(const icu::UnicodeString& input) const {
        icu::RegexMatcher* matcher = nullptr;
        for (auto& slot : m_spare) {
            matcher = slot.exchange(nullptr, std::memory_order_acquire);
            if (matcher != nullptr) {
                break;
            }
        }
        UErrorCode status = U_ZERO_ERROR;
        if (matcher == nullptr) {
            matcher = m_pattern->matcher(status);
            if (U_FAILURE(status)) {
                delete matcher;
                return nullptr;
            }
        }
        // Bounds outlive a reset; the last search may have made them transparent.
        matcher->reset(input);
        matcher->useTransparentBounds(false);
        matcher->useAnchoringBounds(true);
        return matcher;
    }

    void giveBack(icu::RegexMatcher* matcher) const {
        for (auto& slot : m_spare) {
            icu::RegexMatcher* empty = nullptr;
            if (slot.compare_exchange_strong(empty, matcher, std::memory_order_release,
                                             std::memory_order_relaxed)) {
                return;
            }
        }
        delete matcher;
    }

private:
    std::unique_ptr<const icu::RegexPattern> m_pattern;
    mutable std::array<std::atomic<icu::RegexMatcher*>, 4> m_spare{};
};

namespace {

using SharedCompiled = std::shared_ptr<const RegularExpression::Compiled>;

// A matcher taken for one search. One that failed is not given back: ICU keeps a failure in the
// matcher, and every later search with it would fail too.
class Lease {
public:
    Lease(const RegularExpression::Compiled& owner, const icu::UnicodeString& input)
        : m_owner(owner), m_matcher(owner.take(input)) {}
    ~Lease() {
        if (m_matcher == nullptr) {
            return;
        }
        if (m_failed) {
            delete m_matcher;
        } else {
            m_owner.giveBack(m_matcher);
        }
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    icu::RegexMatcher* operator->() const { return m_matcher; }
    icu::RegexMatcher& operator*() const { return *m_matcher; }
    explicit operator bool() const { return m_matcher != nullptr; }
    // Says whether `status` failed, and if so keeps the matcher from being used again.
    bool failed(UErrorCode status) {
        m_failed = m_failed || U_FAILURE(status);
        return U_FAILURE(status);
    }

private:
    const RegularExpression::Compiled& m_owner;
    icu::RegexMatcher* m_matcher;
    bool m_failed = false;
};

// A read-only alias: searching part of a long text must not copy all of it.
icu::UnicodeString aliasOf(const QString& text) {
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

SharedCompiled compile(const QString& pattern, uint32_t flags) {
    UParseError parseError{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<const icu::RegexPattern> compiled(
        icu::RegexPattern::compile(toUnicodeString(pattern), flags, parseError, status));
    if (U_FAILURE(status) || !compiled) {
        throw RegexError(std::string("The regular expression does not compile (") +
                         u_errorName(status) + ", offset " + std::to_string(parseError.offset) +
                         ")");
    }
    return std::make_shared<const RegularExpression::Compiled>(std::move(compiled));
}

struct CacheKey {
    QString pattern;
    uint32_t flags;
    bool operator==(const CacheKey&) const = default;
};

struct CacheKeyHash {
    size_t operator()(const CacheKey& key) const { return qHash(key.pattern, key.flags); }
};

SharedCompiled cachedCompile(const QString& pattern, uint32_t flags) {
    static std::mutex mutex;
    static std::unordered_map<CacheKey, SharedCompiled, CacheKeyHash> cache;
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
                                     std::shared_ptr<const Compiled> compiled)
    : m_pattern(std::move(pattern)), m_flags(flags), m_compiled(std::move(compiled)) {}

const icu::RegexPattern& RegularExpression::compiled() const {
    return m_compiled->pattern();
}

RegularExpression RegularExpression::uncached(const QString& pattern, uint32_t flags) {
    return RegularExpression(pattern, flags, compile(pattern, flags));
}

template <typename Visit>
void RegularExpression::search(const QString& text, qsizetype from, qsizetype to, Bounds bounds,
                               Visit&& visit) const {
    const icu::UnicodeString input = aliasOf(text);
    Lease matcher(*m_compiled, input);
    if (!matcher) {
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    const qsizetype limit = to < 0 ? text.size() : to;
    // ICU's default bounds (opaque, anchoring) are those of the Apple platform's matching in a
    // range, which the texts' patterns were written for.
    matcher->region(from, limit, status);
    if (matcher.failed(status)) {
        return;
    }
    if (bounds == Bounds::transparent) {
        matcher->useTransparentBounds(true);
        matcher->useAnchoringBounds(false);
    }
    const int groupCount = matcher->groupCount();
    while (matcher->find(status) && !matcher.failed(status)) {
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
    matcher.failed(status);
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
    const icu::UnicodeString input = aliasOf(text);
    Lease matcher(*m_compiled, input);
    if (!matcher) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    const bool matched = matcher->matches(status);
    return !matcher.failed(status) && matched;
}

}  // namespace korvane

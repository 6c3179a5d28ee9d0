#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <unicode/regex.h>
#include <QString>

namespace korvane {

// The platform's failure for a pattern that does not compile; passed to callers unchanged.
class RegexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A range of UTF-16 units; `start` is -1 for a group that took no part in the match.
struct TextRange {
    qsizetype start = -1;
    qsizetype length = 0;
    qsizetype end() const { return start + length; }
    bool isFound() const { return start >= 0; }
    bool operator==(const TextRange&) const = default;
};

struct RegexMatch {
    TextRange range;
    std::vector<TextRange> groups;  // groups[0] is group 1
    TextRange group(int number) const {
        return number == 0 ? range : groups.at(static_cast<size_t>(number - 1));
    }
};

// A compiled ICU pattern (the same syntax and UTF-16 ranges as the Apple platform's regular
// expressions). Compilation is cached process-wide by pattern and flags, since compiling costs
// milliseconds and matching microseconds; a compiled pattern is immutable and safe to share
// between threads. Its matchers are kept for reuse and reset for every search, since building
// one costs more than searching a short line; each search takes one no other thread holds.
class RegularExpression {
public:
    // Throws RegexError when the pattern does not compile.
    explicit RegularExpression(const QString& pattern, uint32_t flags = 0);
    // Compiles afresh on every call, bypassing the cache (for measuring what the cache saves).
    static RegularExpression uncached(const QString& pattern, uint32_t flags = 0);

    const QString& pattern() const { return m_pattern; }
    uint32_t flags() const { return m_flags; }

    // How a search in part of a text treats the rest: opaque bounds (the default, as the Apple
    // platform's matching in a range does) hide it from look-behind and look-ahead and let "^" and
    // "$" match at the bounds; transparent bounds let the look-arounds see the whole text and
    // anchor only at its real start and end.
    enum class Bounds { opaque, transparent };

    // All non-overlapping matches in text[from, to), in text order. to < 0 means the end.
    std::vector<RegexMatch> matches(const QString& text, qsizetype from = 0, qsizetype to = -1,
                                    Bounds bounds = Bounds::opaque) const;
    std::optional<RegexMatch> firstMatch(const QString& text, qsizetype from = 0,
                                         qsizetype to = -1) const;
    bool matchesWhole(const QString& text) const;

    const icu::RegexPattern& compiled() const;

    // The pattern and the matchers kept for it; known only where the searches are made.
    class Compiled;

private:
    RegularExpression(QString pattern, uint32_t flags, std::shared_ptr<const Compiled> compiled);
    template <typename Visit>
    void search(const QString& text, qsizetype from, qsizetype to, Bounds bounds,
                Visit&& visit) const;

    QString m_pattern;
    uint32_t m_flags = 0;
    std::shared_ptr<const Compiled> m_compiled;
};

}  // namespace korvane

/*
 * Turns the stored lists into searchable entries, splits the typed text into words and picks the
 * entries to show. Entries and words pass through the same folding, so a plain substring test
 * between them is enough. The entries are folded in catalogEntries alone, so one result can serve
 * many searches until the lists change.
 */
#include "main_window/sheets/CatalogSearch.h"

#include <algorithm>

#include "names/ListSummaries.h"
#include "platform/UnicodeText.h"

namespace korvane {

namespace {

bool inScope(const CatalogEntry& entry, CatalogScope scope) {
    switch (scope) {
        case CatalogScope::all:
            return true;
        case CatalogScope::archived:
            return entry.archived;
        case CatalogScope::active:
            return !entry.archived;
    }
    return !entry.archived;
}

}  // namespace

QList<CatalogEntry> catalogEntries(const Database& db) {
    QList<CatalogEntry> entries;
    entries.reserve(db.lists.size());
    for (const PhotoList& list : db.lists) {
        CatalogEntry entry;
        entry.id = list.id;
        entry.title = list.title;
        entry.clientName = list.clientName;
        entry.updatedAt = list.updatedAt;
        entry.recency = std::max(list.updatedAt, list.lastOpenedAt);
        entry.photoCount = rowNames(list).size();
        entry.archived = list.archived;
        // The space keeps a word from matching across the join: title "ab" with client "cd" does
        // not match "bc".
        entry.folded = foldedForSearch(list.title + QLatin1Char(' ') + list.clientName);
        entries.append(std::move(entry));
    }
    return entries;
}

QStringList catalogSearchWords(const QString& search) {
    const QString folded = foldedForSearch(search);
    QStringList words;
    qsizetype start = -1;
    // The loop runs one step past the text, and that step counts as white space, which closes the
    // last word: in "ana li", the second word starts at 4 and is taken when at reaches 6.
    for (qsizetype at = 0; at <= folded.size(); ++at) {
        const bool space = at == folded.size() || folded.at(at).isSpace();
        if (space && start >= 0) {
            words.append(folded.mid(start, at - start));
            start = -1;
        } else if (!space && start < 0) {
            start = at;
        }
    }
    return words;
}

QList<CatalogEntry> filteredCatalog(const QList<CatalogEntry>& entries, const QStringList& words,
                                    CatalogScope scope) {
    QList<CatalogEntry> shown;
    for (const CatalogEntry& entry : entries) {
        if (!inScope(entry, scope)) {
            continue;
        }
        // all_of is true when there are no words, so a blank search keeps the whole scope.
        const bool matches =
            std::all_of(words.cbegin(), words.cend(),
                        [&entry](const QString& word) { return entry.folded.contains(word); });
        if (matches) {
            shown.append(entry);
        }
    }
    sortByRecency(shown);
    return shown;
}

void sortByRecency(QList<CatalogEntry>& entries) {
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const CatalogEntry& a, const CatalogEntry& b) { return a.recency > b.recency; });
}

}  // namespace korvane

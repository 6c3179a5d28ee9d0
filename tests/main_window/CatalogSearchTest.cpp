#include <gtest/gtest.h>

#include "main_window/sheets/CatalogSearch.h"

namespace korvane::test {
namespace {

PhotoList listOf(const QString& title, const QString& client, qint64 updated, qint64 opened,
                 bool archived = false) {
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1'767'225'600, Qt::UTC);
    PhotoList list;
    list.title = title;
    list.clientName = client;
    list.updatedAt = base.addSecs(updated);
    list.lastOpenedAt = base.addSecs(opened);
    list.archived = archived;
    return list;
}

QStringList titles(const QList<CatalogEntry>& entries) {
    QStringList shown;
    for (const CatalogEntry& entry : entries) {
        shown.append(entry.title);
    }
    return shown;
}

TEST(CatalogSearch, wordsAreFoldedForCaseAndWidthOnlyAndMustAllOccurInOneField) {
    Database db;
    db.lists = {listOf(QStringLiteral("summer campaign"), QStringLiteral("Studio Aoi"), 0, 0),
                listOf(QStringLiteral("カタログ撮影"), QStringLiteral("Café Lumière"), 0, 0),
                listOf(QStringLiteral("①番 ab"), QStringLiteral("cd"), 0, 0)};
    const QList<CatalogEntry> entries = catalogEntries(db);
    struct Case {
        QString search;
        QStringList shown;
    };
    const QList<Case> cases{
        {QStringLiteral("   \u3000 "), {"summer campaign", "カタログ撮影", "①番 ab"}},
        {QStringLiteral("SUMMER"), {"summer campaign"}},
        {QStringLiteral("ＳＵＭＭＥＲ"), {"summer campaign"}},
        {QStringLiteral("ｶﾀﾛｸﾞ"), {"カタログ撮影"}},
        {QStringLiteral("cafe"), {}},
        {QStringLiteral("café"), {"カタログ撮影"}},
        {QStringLiteral("CAFÉ"), {"カタログ撮影"}},
        {QStringLiteral("1"), {}},
        {QStringLiteral("aoi summer"), {"summer campaign"}},
        {QStringLiteral("summer\u3000aoi"), {"summer campaign"}},
        {QStringLiteral("summer tokyo"), {}},
        // A word never spans the space between title and client.
        {QStringLiteral("ab cd"), {"①番 ab"}},
        {QStringLiteral("abcd"), {}},
        {QStringLiteral("b c"), {"①番 ab"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(titles(filteredCatalog(entries, catalogSearchWords(c.search), CatalogScope::all)),
                  c.shown)
            << c.search.toStdString();
    }
    EXPECT_EQ(catalogSearchWords(QStringLiteral(" Ａb\u3000 c ")),
              (QStringList{QStringLiteral("ab"), QStringLiteral("c")}));
}

TEST(CatalogSearch, scopesAndTheRecencyOrder) {
    Database db;
    db.lists = {
        listOf(QStringLiteral("edited an hour ago"), {}, -3600, -7200),
        listOf(QStringLiteral("opened a minute ago"), {}, -30 * 86400, -60),
        listOf(QStringLiteral("tie first"), {}, -600, -900),
        listOf(QStringLiteral("archived"), {}, 0, 0, true),
        listOf(QStringLiteral("tie second"), {}, -900, -600),
    };
    const QList<CatalogEntry> entries = catalogEntries(db);
    struct Case {
        CatalogScope scope;
        QStringList shown;
    };
    const QList<Case> cases{
        {CatalogScope::active,
         {"opened a minute ago", "tie first", "tie second", "edited an hour ago"}},
        {CatalogScope::archived, {"archived"}},
        {CatalogScope::all,
         {"archived", "opened a minute ago", "tie first", "tie second", "edited an hour ago"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(titles(filteredCatalog(entries, {}, c.scope)), c.shown);
    }
    EXPECT_EQ(entries.at(1).updatedAt, db.lists.at(1).updatedAt);
}

}  // namespace
}  // namespace korvane::test

#include <gtest/gtest.h>

#include "editors/capture_one/CaptureOneScripts.h"
#include "platform/Preferences.h"
#include "tests/support/capture_one/ScriptTemplate.h"

using namespace korvane;
using test::ScriptCaptures;
using test::ScriptTemplate;

namespace {

ScriptCaptures matchOrFail(const QString& templateName, const QString& script) {
    QString diff;
    const std::optional<ScriptCaptures> captures =
        ScriptTemplate::load(templateName).match(script, &diff);
    EXPECT_TRUE(captures.has_value()) << diff.toStdString();
    return captures.value_or(ScriptCaptures());
}

}  // namespace

// Each script against its hand-written golden template, with values that need escaping: what
// the editor would read out of the literals is exactly what was put in.
TEST(CaptureOneScripts, EveryScriptMatchesItsTemplate) {
    // In English a guard text left untranslated differs from the template's; in Japanese both
    // read the same, so the machine's own language must not decide.
    standardPreferences()->setValue(QStringLiteral("KorvaneInterfaceLanguage"),
                                    QStringLiteral("en"));
    const QString document = QStringLiteral("doc \"1\"\\n");
    const QString collection = QStringLiteral("album\r\n撮影");
    const QStringList ids = {QStringLiteral("v\"1"), QStringLiteral("v\\2"), QStringLiteral("v 3")};

    matchOrFail(QStringLiteral("snapshot"), CaptureOneScripts::snapshot());

    ScriptCaptures parent = matchOrFail(QStringLiteral("parent_image"),
                                        CaptureOneScripts::parentImage(document, collection, ids));
    EXPECT_EQ(parent.texts.value(QStringLiteral("documentID")), document);
    EXPECT_EQ(parent.texts.value(QStringLiteral("collectionID")), collection);
    EXPECT_EQ(parent.lists.value(QStringLiteral("requestedIDs")), ids);

    const QStringList all = {QStringLiteral("v 0"), ids[0], ids[1], ids[2]};
    ScriptCaptures selection = matchOrFail(
        QStringLiteral("selection"),
        CaptureOneScripts::selection(document, collection, {ids[2], ids[0]}, {}, all, {4, 2}));
    EXPECT_EQ(selection.lists.value(QStringLiteral("requestedIDs")), (QStringList{ids[2], ids[0]}));
    EXPECT_EQ(selection.lists.value(QStringLiteral("previousIDs")), QStringList());
    EXPECT_EQ(selection.lists.value(QStringLiteral("variantIDs")), all);
    EXPECT_EQ(selection.indices.value(QStringLiteral("indices")), (QList<int>{4, 2}));

    ScriptCaptures read =
        matchOrFail(QStringLiteral("mark_read"), CaptureOneScripts::markRead(document, collection));
    EXPECT_EQ(read.texts.value(QStringLiteral("documentID")), document);

    for (const QString& word : {QStringLiteral("rating"), QStringLiteral("color tag")}) {
        ScriptCaptures write =
            matchOrFail(QStringLiteral("mark_write"),
                        CaptureOneScripts::markWrite(document, collection, ids, word, 0, 5));
        EXPECT_EQ(write.lists.value(QStringLiteral("expectedIDs")), ids);
        EXPECT_EQ(write.conditions.value(QStringLiteral("condition")),
                  (test::BatchCondition{ids, word, 0}));
        EXPECT_EQ(write.texts.value(QStringLiteral("property")), word);
        EXPECT_EQ(write.numbers.value(QStringLiteral("to")), 5);
    }
}

// The recogniser itself must not let the usual slips through.
TEST(CaptureOneScripts, TemplatesRefuseNearMisses) {
    const QString script = CaptureOneScripts::markRead(QStringLiteral("d"), QStringLiteral("c"));
    QString tabs = script;
    tabs.replace(QStringLiteral("\n    set allIDs"), QStringLiteral("\n\t\tset allIDs"));
    QString spacedList = CaptureOneScripts::parentImage(QStringLiteral("d"), QStringLiteral("c"),
                                                        {QStringLiteral("a"), QStringLiteral("b")});
    spacedList.replace(QStringLiteral("\"a\",\"b\""), QStringLiteral("\"a\", \"b\""));
    QString rawReturn = CaptureOneScripts::markRead(QStringLiteral("d\\rx"), QStringLiteral("c"));
    rawReturn.replace(QStringLiteral("\\\\r"), QStringLiteral("\r"));
    const struct {
        const char* label;
        const char* templateName;
        QString script;
    } cases[] = {
        {"trailing line feed", "mark_read", script + u'\n'},
        {"tabs for blanks", "mark_read", tabs},
        {"blank after comma", "parent_image", spacedList},
        {"raw carriage return", "mark_read", rawReturn},
        {"comment dropped", "mark_write",
         CaptureOneScripts::markWrite(QStringLiteral("d"), QStringLiteral("c"),
                                      {QStringLiteral("a")}, QStringLiteral("rating"), 0, 1)
             .remove(QStringLiteral("    -- Re-evaluate the observed-value condition in the write "
                                    "itself. If a later\n"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(
            ScriptTemplate::load(QString::fromLatin1(c.templateName)).match(c.script, nullptr));
    }
}

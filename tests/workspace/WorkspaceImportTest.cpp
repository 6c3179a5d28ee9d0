#include <QDir>

#include "WorkspaceTestSupport.h"
#include "names/ListSummaries.h"

namespace korvane::test {
namespace {

using Import = StoreTest;

const QString listChanged = QStringLiteral(
    "追加を完了できませんでした。この回の途中の結果はリストに追加していません。\nリストが変わりました。もう一度実行してください。");

QStringList storedFiles() {
    return QDir(StoreHarness::storeRoot() + QStringLiteral("/Sources"))
        .entryList(QDir::Files | QDir::Hidden);
}

// A result of one source per attachment size, each with one name.
ImportResult resultWithAttachments(const QList<qint64>& sizes) {
    ImportResult result;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        SelectionSource source;
        source.label = QStringLiteral("list.pdf");
        source.kind = QStringLiteral("pdf");
        result.sources.append(source);
        NameEntry entry;
        entry.name = QStringLiteral("_0928_000%1").arg(i + 1);
        entry.original = entry.name;
        entry.sourceID = source.id;
        entry.page = 1;
        result.entries.append(entry);
        result.attachments.insert(
            source.id, ImportAttachment{QByteArray(sizes.at(i), 'p'), QStringLiteral("PDF")});
    }
    return result;
}

TEST_F(Import, thePanelsAskForWhatTheyImport) {
    harness.panels->expectOpenPanel(std::nullopt);
    store().chooseSelectFiles();
    harness.panels->expectOpenPanel(std::nullopt);
    store().chooseJPEGFolder();
    EXPECT_FALSE(store().busy());

    ASSERT_EQ(harness.panels->openPanels().size(), 2);
    const OpenPanelRequest files = harness.panels->openPanels().at(0);
    EXPECT_EQ(files.title, QStringLiteral("PDF・一覧画像・テキストを選ぶ"));
    EXPECT_TRUE(files.canChooseFiles);
    EXPECT_FALSE(files.canChooseDirectories);
    EXPECT_TRUE(files.allowsMultipleSelection);
    EXPECT_EQ(files.allowedContentTypes,
              (QList<ContentType>{ContentType::pdf, ContentType::image, ContentType::plainText,
                                  ContentType::commaSeparatedText, ContentType::tabSeparatedText}));
    const OpenPanelRequest folder = harness.panels->openPanels().at(1);
    EXPECT_EQ(folder.title, QStringLiteral("返ってきたJPEGフォルダを選ぶ"));
    EXPECT_FALSE(folder.canChooseFiles);
    EXPECT_TRUE(folder.canChooseDirectories);
    EXPECT_FALSE(folder.allowsMultipleSelection);
}

TEST_F(Import, aTextFileIsReadInTheBackgroundStoredAndAdded) {
    const QByteArray text = "_0928_0001\n_0928_0002\n_0928_0001\n";
    const QString file = writeTestFile(QStringLiteral("選択.txt"), text);
    addNames({QStringLiteral("_0928_0003")});
    harness.panels->expectOpenPanel(QList<QUrl>{QUrl::fromLocalFile(file)});

    store().chooseSelectFiles();
    EXPECT_TRUE(store().busy());
    EXPECT_EQ(store().progress(), QStringLiteral("セレクトから名前を読み取っています…"));
    // A second start while reading is ignored.
    store().importFiles({QUrl::fromLocalFile(file)}, false);
    EXPECT_EQ(harness.executor->pendingJobs(), 1u);

    harness.executor->drain();
    EXPECT_FALSE(store().busy());
    EXPECT_FALSE(store().error().has_value()) << error().toStdString();
    EXPECT_EQ(store().status(),
              QStringLiteral("3件の名前を追加しました。3件のリストになりました。"));
    const PhotoList list = active();
    ASSERT_EQ(list.sources.size(), 2);
    const SelectionSource source = list.sources.last();
    EXPECT_EQ(source.label, QStringLiteral("選択.txt"));
    ASSERT_TRUE(source.storedFile.has_value());
    EXPECT_TRUE(source.storedFile->endsWith(QStringLiteral(".txt")));
    QFile stored(StoreHarness::storeRoot() + QStringLiteral("/Sources/") + *source.storedFile);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), text);
    EXPECT_EQ(StoreHarness::readDatabase(), store().db());
}

TEST_F(Import, aListThatChangedWhileReadingGetsNothing) {
    const QString file = writeTestFile(QStringLiteral("names.txt"), "_0928_0001\n");
    const QList<std::pair<const char*, std::function<void(StoreTest&)>>> meanwhile{
        {"another list opened",
         [](StoreTest& t) {
             ASSERT_TRUE(t.store().createList(QStringLiteral("B"), std::nullopt));
         }},
        {"the rule changed",
         [](StoreTest& t) {
             ASSERT_TRUE(t.store().updateList(
                 std::nullopt, [](PhotoList& list) { list.rule.caseSensitive = false; }));
         }},
    };
    for (const auto& [label, change] : meanwhile) {
        SCOPED_TRACE(label);
        harness.makeStore(testPath(QString::fromUtf8(label)));
        store().importFiles({QUrl::fromLocalFile(file)}, false);
        ASSERT_TRUE(store().busy());
        change(*this);
        const Database before = store().db();
        harness.executor->drain();
        EXPECT_EQ(error(), listChanged);
        EXPECT_EQ(store().db(), before);
        EXPECT_FALSE(store().busy());
    }

    // Going to another list and back is no change.
    harness.makeStore();
    const QUuid first = active().id;
    ASSERT_TRUE(store().createList(QStringLiteral("B"), std::nullopt));
    store().openList(first);
    store().importFiles({QUrl::fromLocalFile(file)}, false);
    const QUuid second = store().db().lists.last().id;
    store().openList(second);
    store().openList(first);
    harness.executor->drain();
    EXPECT_FALSE(store().error().has_value()) << error().toStdString();
    EXPECT_EQ(rowNames(active()), QStringList{QStringLiteral("_0928_0001")});
}

TEST_F(Import, failuresAddNothing) {
    struct Case {
        const char* label;
        ImportRunner runner;
        QString message;
        int storedCopies;
    };
    const QList<Case> cases{
        {"no items",
         {},
         QStringLiteral(
             "追加を完了できませんでした。この回の途中の結果はリストに追加していません。\n一度に30ファイルまで追加できます。"),
         0},
        {"the second copy is too large",
         [](const QList<QUrl>&, const NamingRule&, bool) {
             return resultWithAttachments({10, 150'000'001, 10});
         },
         QStringLiteral(
             "追加を完了できませんでした。この回の途中の結果はリストに追加していません。\n1ファイルは150MB以内で指定してください。"),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.runner) {
            harness.importItems = c.runner;
        }
        harness.makeStore();
        const Database before = store().db();
        const QStringList copiesBefore = storedFiles();
        store().importFiles({}, false);
        harness.executor->drain();
        EXPECT_EQ(error(), c.message);
        EXPECT_EQ(store().db(), before);
        EXPECT_FALSE(store().busy());
        EXPECT_EQ(storedFiles().size() - copiesBefore.size(), c.storedCopies);
    }
}

TEST_F(Import, aSourceWithoutNamesIsKeptAndReported) {
    harness.importItems = [](const QList<QUrl>&, const NamingRule&, bool) {
        ImportResult result = resultWithAttachments({10});
        result.entries.clear();
        return result;
    };
    harness.makeStore();
    store().importFiles({}, false);
    harness.executor->drain();
    EXPECT_EQ(store().status(),
              QStringLiteral("0件の名前を追加しました。0件のリストになりました。"));
    EXPECT_EQ(
        error(),
        QStringLiteral(
            "ファイル名が見つかりませんでした。「取り込んだファイル」で内容と命名形式を確認してください。"));
    EXPECT_EQ(active().sources.size(), 1);
    EXPECT_TRUE(active().sources.first().storedFile.has_value());
}

TEST_F(Import, withStorageFailedTheCopiesAreStoredAndTheGuardRefuses) {
    harness.importItems = [](const QList<QUrl>&, const NamingRule&, bool) {
        return resultWithAttachments({10});
    };
    writeTestFile(QStringLiteral("store/lists.json"), "{");
    harness.makeStore();
    ASSERT_TRUE(store().storageFailed());
    store().importFiles({}, false);
    harness.executor->drain();
    EXPECT_EQ(error(), guardText);
    EXPECT_EQ(storedFiles().size(), 1);
    EXPECT_TRUE(store().status().isEmpty());
}

}  // namespace
}  // namespace korvane::test

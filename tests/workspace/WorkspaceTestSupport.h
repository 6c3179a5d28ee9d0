#pragma once

#include <gtest/gtest.h>
#include <ostream>

#include <QFile>
#include <QSignalSpy>

#include "tests/support/TestFolders.h"
#include "tests/support/workspace/StoreHarness.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace korvane::test {

// A store over the test's own folder, started fresh for each test.
class StoreTest : public ::testing::Test {
public:
    // The second start reads what the first saved, so `db` holds dates in whole seconds as
    // stored and compares equal to the file.
    void SetUp() override {
        harness.makeStore();
        harness.makeStore();
    }

    WorkspaceStore& store() { return harness.store(); }
    PhotoList active() {
        const std::optional<PhotoList> list = store().activeList();
        EXPECT_TRUE(list.has_value());
        return list.value_or(PhotoList{});
    }

    // Typed names, one per line, added to the active list.
    void addNames(const QStringList& names) {
        ASSERT_TRUE(store().addText(names.join(QLatin1Char('\n')), true)) << error().toStdString();
    }

    QString error() { return store().error().value_or(QString()); }

    // Rewrites "lists.json" behind the store's back, so every later save is refused.
    void changeStoredFileOutside() {
        QFile file(StoreHarness::storeRoot() + QStringLiteral("/lists.json"));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("\n");
    }

    StoreHarness harness;
};

inline const QString guardText =
    QStringLiteral("保存に問題があるため、変更を止めています。設定画面で復元してください。");
inline const QString externalChangeText = QStringLiteral(
    "保存ファイルが外部で変更されました。上書きせずに停止しました。アプリを再起動して確認してください。");

}  // namespace korvane::test

#include <gtest/gtest.h>

#include "editors/capture_one/CaptureOneBridge.h"
#include "editors/capture_one/CaptureOneScripts.h"
#include "records/AppFailure.h"
#include "tests/editors/capture_one/CaptureOneTestSupport.h"

using namespace korvane;
using test::SimulatedCaptureOne;

using test::failureOf;
using test::useJapanese;

TEST(CaptureOneScriptRunner, TextAndListLiterals) {
    struct Case {
        QString value;
        QString literal;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("\"\"")},
        {QStringLiteral("IMG_0001.CR3"), QStringLiteral("\"IMG_0001.CR3\"")},
        {QStringLiteral("say \"hi\""), QStringLiteral("\"say \\\"hi\\\"\"")},
        {QStringLiteral("C:\\photos"), QStringLiteral("\"C:\\\\photos\"")},
        {QStringLiteral("a\rb\nc"), QStringLiteral("\"a\\rb\\nc\"")},
        // An existing backslash-n stays two characters and is never read as a line feed.
        {QStringLiteral("x\\ny"), QStringLiteral("\"x\\\\ny\"")},
        {QStringLiteral("\\\""), QStringLiteral("\"\\\\\\\"\"")},
        {QStringLiteral("tab\there\u0001 撮影\u00e9"),
         QStringLiteral("\"tab\there\u0001 撮影\u00e9\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(CaptureOneBridge::appleScriptText(c.value), c.literal);
        // The simulated editor's own reader gets the value back unchanged.
        EXPECT_EQ(test::decodeTextLiteral(c.literal), c.value);
    }
    EXPECT_EQ(CaptureOneBridge::appleScriptList({}), QStringLiteral("{}"));
    EXPECT_EQ(CaptureOneBridge::appleScriptList({QStringLiteral("a"), QStringLiteral("b\"")}),
              QStringLiteral("{\"a\",\"b\\\"\"}"));
}

TEST(CaptureOneScriptRunner, MapsErrorNumbersToMessages) {
    const QString dropped = QStringLiteral("Not authorized to send Apple events to Capture One.");
    struct Case {
        std::optional<int> number;
        std::optional<QString> message;
        QString thrown;
    };
    const Case cases[] = {
        {-1743, dropped,
         QStringLiteral("Capture Oneのオートメーション許可が必要です。システム設定 → プライバシーとセキュリティ → オートメーションで、この販売版からCapture Oneへの操作を許可してください。アクセシビリティの許可は使いません。")},
        {-1728, QStringLiteral("Can’t get document 1."),
         QStringLiteral(
             "Capture Oneの撮影フォルダ・アルバムを開いてから、もう一度実行してください。\nCan’t get document 1.")},
        {-600, QStringLiteral("Application isn’t running."),
         QStringLiteral(
             "Capture Oneの撮影フォルダ・アルバムを開いてから、もう一度実行してください。\nApplication isn’t running.")},
        {-2700, QStringLiteral("対象の表示範囲が変わりました。"),
         QStringLiteral("Capture Oneの操作を完了できませんでした。成功扱いにはしていません。\n対象の表示範囲が変わりました。（-2700）")},
        {-1712, QStringLiteral("AppleEvent timed out."),
         QStringLiteral("Capture Oneの操作を完了できませんでした。成功扱いにはしていません。\nAppleEvent timed out.（-1712）")},
        {42, QStringLiteral("(odd)"),
         QStringLiteral("Capture Oneの操作を完了できませんでした。成功扱いにはしていません。\n(odd)（42）")},
        {std::nullopt, QStringLiteral("no number"),
         QStringLiteral("Capture Oneの操作を完了できませんでした。成功扱いにはしていません。\nno number（0）")},
        {-1728, std::nullopt,
         QStringLiteral(
             "Capture Oneの撮影フォルダ・アルバムを開いてから、もう一度実行してください。\n応答を確認できません。")},
        {std::nullopt, std::nullopt,
         QStringLiteral("Capture Oneの操作を完了できませんでした。成功扱いにはしていません。\n応答を確認できません。（0）")},
    };
    useJapanese();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thrown.toStdString());
        auto capture = std::make_shared<SimulatedCaptureOne>();
        capture->failAt(QStringLiteral("snapshot"), 1, QStringLiteral("start"), c.number,
                        c.message);
        const CaptureOneBridge bridge(capture, capture->locator());
        EXPECT_EQ(failureOf([&] { bridge.runScript(CaptureOneScripts::snapshot()); }), c.thrown);
    }
}

TEST(CaptureOneScriptRunner, RefusesBeforeRunningAndWhenScriptsCannotBeMade) {
    useJapanese();
    auto capture = std::make_shared<SimulatedCaptureOne>();
    const CaptureOneBridge bridge(capture, capture->locator());
    capture->setRunning(false);
    EXPECT_EQ(
        failureOf([&] { bridge.runScript(CaptureOneScripts::snapshot()); }),
        QStringLiteral("Capture Oneを起動し、対象の撮影フォルダかアルバムを開いてください。"));
    EXPECT_TRUE(capture->sent.isEmpty());

    capture->setRunning(true);
    capture->automationAllowed = false;
    EXPECT_EQ(
        failureOf([&] { bridge.runScript(CaptureOneScripts::snapshot()); }),
        QStringLiteral("Capture Oneのオートメーション許可が必要です。システム設定 → プライバシーとセキュリティ → オートメーションで、この販売版からCapture Oneへの操作を許可してください。アクセシビリティの許可は使いません。"));
    capture->automationAllowed = true;
    capture->scriptsCreatable = false;
    EXPECT_EQ(failureOf([&] { bridge.runScript(CaptureOneScripts::snapshot()); }),
              QStringLiteral("Capture Oneとの連携を準備できません。リストのコピーは使えます。"));

    // Without a host (a platform without the scripting component) it cannot be made either.
    const CaptureOneBridge hostless(nullptr, capture->locator());
    EXPECT_EQ(failureOf([&] { hostless.runScript(CaptureOneScripts::snapshot()); }),
              QStringLiteral("Capture Oneとの連携を準備できません。リストのコピーは使えます。"));
}

TEST(CaptureOneScriptRunner, ReadsListAnswersAsTexts) {
    const ScriptValue ids =
        ScriptValue::list({ScriptValue::text(QStringLiteral("a")), ScriptValue::longInteger(7)});
    EXPECT_EQ(CaptureOneBridge::stringList(ids),
              (QStringList{QStringLiteral("a"), QStringLiteral("7")}));
    EXPECT_EQ(CaptureOneBridge::stringList(ScriptValue::list({})), QStringList());
    // Not a list: no items, so no texts.
    EXPECT_EQ(CaptureOneBridge::stringList(ScriptValue::text(QStringLiteral("x"))), QStringList());

    struct Case {
        ScriptValue value;
        QString thrown;
    };
    const QString unreadable = QStringLiteral("Capture Oneの名前やIDを読み取れません。");
    useJapanese();
    const Case cases[] = {
        {ScriptValue(), QStringLiteral("Capture Oneの応答が不完全です。")},
        {ScriptValue::list({ScriptValue::text(QStringLiteral("a")), ScriptValue::missingValue()}),
         unreadable},
        {ScriptValue::list({ScriptValue::boolean(true)}), unreadable},
        {ScriptValue::list({ScriptValue::list({})}), unreadable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureOf([&] { CaptureOneBridge::stringList(c.value); }), c.thrown);
    }
}

TEST(CaptureOneScriptRunner, InstalledVersionNeverAsksCaptureOne) {
    auto capture = std::make_shared<SimulatedCaptureOne>();
    capture->setRunning(false);
    const CaptureOneBridge bridge(capture, capture->locator());
    EXPECT_EQ(bridge.installedVersion(), QStringLiteral("16.4.2"));
    capture->locator()->installed.clear();
    EXPECT_EQ(bridge.installedVersion(), std::nullopt);
    EXPECT_TRUE(capture->sent.isEmpty());
}

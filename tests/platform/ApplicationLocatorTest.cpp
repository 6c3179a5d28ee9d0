#include "platform/ApplicationLocator.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include "platform/CommandRunner.h"
#include "platform/MacApplicationLocator.h"
#include "tests/support/TestFolders.h"

namespace korvane {
namespace {

// Runs the event loop until `done` holds, for at most a few seconds.
template <typename Predicate>
bool processEventsUntil(Predicate done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

struct Call {
    QString program;
    QStringList arguments;
};

// Answers each program with a fixed result and remembers every call.
class CannedRunner final : public CommandRunner {
public:
    QHash<QString, CommandResult> results;
    QList<Call> calls;

    CommandResult run(const QString& program, const QStringList& arguments) override {
        calls.append({program, arguments});
        return results.value(program);
    }
    void start(const QString& program, const QStringList& arguments,
               std::function<void(CommandResult)> done) override {
        calls.append({program, arguments});
        QTimer::singleShot(
            0, [result = results.value(program), done = std::move(done)] { done(result); });
    }
};

CommandResult succeeded(const QByteArray& output) {
    return {true, 0, output, {}};
}

const char* const plutilString = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<string>16.3.2 &amp; more</string>
</plist>
)";

TEST(MacToolOutput, ReadsWhatLsappinfoFindPrints) {
    EXPECT_TRUE(lsappinfoFoundApplication("ASN:0x0-0x1d01d:\n"));
    EXPECT_TRUE(lsappinfoFoundApplication("ASN:0x0-0x1d01d:\nASN:0x0-0x2e02e:\n"));
    EXPECT_FALSE(lsappinfoFoundApplication(""));
    EXPECT_FALSE(lsappinfoFoundApplication("\n"));
    EXPECT_FALSE(lsappinfoFoundApplication("lsappinfo: unknown key\n"));
}

TEST(MacToolOutput, TakesTheFirstApplicationBundleThatMdfindPrints) {
    struct Case {
        QByteArray output;
        std::optional<QString> bundle;
    };
    const Case cases[] = {
        {"/Applications/Capture One.app\n", QStringLiteral("/Applications/Capture One.app")},
        {"/Volumes/Backup/Old/Editor.app\n/Applications/Editor.app\n",
         QStringLiteral("/Volumes/Backup/Old/Editor.app")},
        {"/Applications/Editor.app/Contents/PlugIns/Helper.appex\n/Applications/Editor.app\r\n",
         QStringLiteral("/Applications/Editor.app")},
        {"", std::nullopt},
        {"Editor.app\n", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstApplicationBundle(c.output), c.bundle) << c.output.toStdString();
    }
}

TEST(MacToolOutput, TakesOnlyAStringFromPlutil) {
    EXPECT_EQ(plistStringValue(plutilString), QStringLiteral("16.3.2 & more"));
    EXPECT_EQ(plistStringValue(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<integer>16</integer>
</plist>
)"),
              std::nullopt);
    EXPECT_EQ(plistStringValue("16.3.2\n"), std::nullopt);
    EXPECT_EQ(plistStringValue(""), std::nullopt);
    EXPECT_EQ(plistStringValue("<plist><string>1<b/></string></plist>"), std::nullopt);
}

TEST(MacApplicationLocator, AsksTheToolsWithArgumentVectors) {
    const QString bundle = test::testPath(QStringLiteral("Applications/Editor One.app"));
    QDir().mkpath(bundle);
    auto runner = std::make_shared<CannedRunner>();
    runner->results[QStringLiteral("/usr/bin/lsappinfo")] = succeeded("ASN:0x0-0x1d01d:\n");
    runner->results[QStringLiteral("/usr/bin/mdfind")] = succeeded((bundle + u'\n').toUtf8());
    runner->results[QStringLiteral("/usr/bin/plutil")] = succeeded(plutilString);
    runner->results[QStringLiteral("/usr/bin/open")] = succeeded("");
    MacApplicationLocator locator(runner);
    const QString identifier = QStringLiteral("com.example.editor16");

    EXPECT_TRUE(locator.isRunning(identifier));
    EXPECT_EQ(locator.applicationPath(identifier), bundle);
    EXPECT_EQ(locator.shortVersion(identifier), QStringLiteral("16.3.2 & more"));
    ASSERT_EQ(runner->calls.size(), 4);
    EXPECT_EQ(runner->calls[0].arguments, (QStringList{"find", "bundleid=com.example.editor16"}));
    EXPECT_EQ(runner->calls[1].arguments,
              QStringList{QStringLiteral("kMDItemCFBundleIdentifier == \"com.example.editor16\"")});
    EXPECT_EQ(runner->calls[3].program, QStringLiteral("/usr/bin/plutil"));
    EXPECT_EQ(runner->calls[3].arguments,
              (QStringList{"-extract", "CFBundleShortVersionString", "xml1", "-o", "-",
                           bundle + QStringLiteral("/Contents/Info.plist")}));

    std::optional<std::optional<QString>> outcome;
    locator.openUrl(QUrl(QStringLiteral("editor://run?token=ab12")), identifier,
                    [&](std::optional<QString> failure) { outcome = failure; });
    EXPECT_FALSE(outcome.has_value()) << "completed before openUrl returned";
    ASSERT_TRUE(processEventsUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, std::nullopt);
    EXPECT_EQ(runner->calls.last().program, QStringLiteral("/usr/bin/open"));
    EXPECT_EQ(runner->calls.last().arguments,
              (QStringList{"-b", identifier, "editor://run?token=ab12"}));
}

TEST(MacApplicationLocator, AnswersNothingWhenTheToolsFindNothingOrFail) {
    auto runner = std::make_shared<CannedRunner>();
    runner->results[QStringLiteral("/usr/bin/lsappinfo")] = succeeded("");
    // Spotlight still lists a bundle that was deleted since.
    runner->results[QStringLiteral("/usr/bin/mdfind")] = succeeded("/Applications/Gone.app\n");
    runner->results[QStringLiteral("/usr/bin/open")] = {
        true, 1, {}, "LSOpenURLsWithRole() failed with error -10814.\n"};
    MacApplicationLocator locator(runner);
    const QString identifier = QStringLiteral("com.example.editor");

    EXPECT_FALSE(locator.isRunning(identifier));
    EXPECT_EQ(locator.applicationPath(identifier), std::nullopt);
    EXPECT_EQ(locator.shortVersion(identifier), std::nullopt);

    std::optional<std::optional<QString>> outcome;
    locator.openUrl(QUrl(QStringLiteral("editor://x")), identifier,
                    [&](std::optional<QString> f) { outcome = f; });
    ASSERT_TRUE(processEventsUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, QStringLiteral("LSOpenURLsWithRole() failed with error -10814."));
}

TEST(MacApplicationLocator, NeverPassesAnIdentifierThatCouldChangeAQuery) {
    auto runner = std::make_shared<CannedRunner>();
    runner->results[QStringLiteral("/usr/bin/lsappinfo")] = succeeded("ASN:0x0-0x1d01d:\n");
    MacApplicationLocator locator(runner);
    for (const char* identifier : {"", "com.x\" || kMDItemFSName == \"*", "-a", "com.x bundleid=y",
                                   "com.x\nfind", "com.ä"}) {
        SCOPED_TRACE(identifier);
        EXPECT_FALSE(isPlainApplicationIdentifier(QString::fromUtf8(identifier)));
        EXPECT_FALSE(locator.isRunning(QString::fromUtf8(identifier)));
        EXPECT_EQ(locator.shortVersion(QString::fromUtf8(identifier)), std::nullopt);
        bool failed = false;
        locator.openUrl(QUrl(QStringLiteral("editor://x")), QString::fromUtf8(identifier),
                        [&](std::optional<QString> f) { failed = f.has_value(); });
        EXPECT_TRUE(processEventsUntil([&] { return failed; }));
    }
    EXPECT_TRUE(runner->calls.isEmpty());
    EXPECT_TRUE(isPlainApplicationIdentifier(QStringLiteral("com.adobe.LightroomClassicCC7")));
}

TEST(AbsentApplicationLocator, FindsNothingAndCannotOpen) {
    auto locator = makeAbsentApplicationLocator();
    const QString identifier = QStringLiteral("com.example.editor");
    EXPECT_FALSE(locator->isRunning(identifier));
    EXPECT_EQ(locator->applicationPath(identifier), std::nullopt);
    EXPECT_EQ(locator->shortVersion(identifier), std::nullopt);
    std::optional<std::optional<QString>> outcome;
    locator->openUrl(QUrl(QStringLiteral("editor://x")), identifier,
                     [&](std::optional<QString> f) { outcome = f; });
    EXPECT_FALSE(outcome.has_value());
    ASSERT_TRUE(processEventsUntil([&] { return outcome.has_value(); }));
    EXPECT_TRUE(outcome->has_value());
}

TEST(ProcessCommandRunner, PassesArgumentsWithoutAShell) {
    auto runner = makeProcessCommandRunner();
    const QString argument = QStringLiteral("$(touch injected); echo 'x' | cat > out");
    const CommandResult result = runner->run(QStringLiteral("/bin/echo"), {argument});
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.output, (argument + u'\n').toUtf8());
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("injected")));

    EXPECT_FALSE(runner->run(QStringLiteral("/nonexistent/program"), {}).finished);

    std::optional<CommandResult> missing;
    runner->start(QStringLiteral("/nonexistent/program"), {},
                  [&](CommandResult r) { missing = r; });
    EXPECT_FALSE(missing.has_value()) << "completed before start returned";
    ASSERT_TRUE(processEventsUntil([&] { return missing.has_value(); }));
    EXPECT_FALSE(missing->finished);

    std::optional<CommandResult> failing;
    runner->start(QStringLiteral("/bin/false"), {}, [&](CommandResult r) { failing = r; });
    ASSERT_TRUE(processEventsUntil([&] { return failing.has_value(); }));
    EXPECT_TRUE(failing->finished);
    EXPECT_EQ(failing->exitCode, 1);
}

}  // namespace
}  // namespace korvane

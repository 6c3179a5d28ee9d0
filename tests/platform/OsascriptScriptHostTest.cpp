#include <gtest/gtest.h>

#include <QFile>

#include "platform/OsascriptScriptHost.h"
#include "tests/support/TestFolders.h"

using namespace korvane;

namespace {

// Stands in for osascript: keeps what it was given and prints the answer it is told to.
QString writeFakeProgram() {
    const QString folder = test::testFolder();
    const QByteArray script =
        "#!/bin/sh\n"
        "dir='" +
        folder.toUtf8() +
        "'\n"
        "printf '%s\\n' \"$@\" > \"$dir/arguments.txt\"\n"
        "cat > \"$dir/received.txt\"\n"
        "cat \"$dir/answer.txt\"\n"
        "cat \"$dir/error.txt\" >&2\n"
        "exit \"$(cat \"$dir/exit.txt\")\"\n";
    const QString path = test::writeTestFile(QStringLiteral("fake-osascript"), script);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void setAnswer(const QByteArray& answer, const QByteArray& error, int exitCode) {
    test::writeTestFile(QStringLiteral("answer.txt"), answer);
    test::writeTestFile(QStringLiteral("error.txt"), error);
    test::writeTestFile(QStringLiteral("exit.txt"), QByteArray::number(exitCode));
}

QByteArray readTestFile(const QString& name) {
    QFile file(test::testPath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

}  // namespace

TEST(OsascriptScriptHost, SendsTheScriptOnStandardInputAndReadsTheAnswer) {
    OsascriptScriptHost host(writeFakeProgram());
    setAnswer("{\"a\", 2}\n", "", 0);
    // Far past what one command-line argument may hold.
    QString script = QStringLiteral("with timeout of 90 seconds\n  \"写真 $(id) `x` ; '\"\n");
    script += QString(3 * 1024 * 1024, u'x');
    const ScriptOutcome outcome = host.run(script);
    EXPECT_EQ(outcome, ScriptOutcome::completed(ScriptValue::list(
                           {ScriptValue::text(QStringLiteral("a")), ScriptValue::longInteger(2)})));
    EXPECT_EQ(readTestFile(QStringLiteral("received.txt")), script.toUtf8());
    EXPECT_EQ(readTestFile(QStringLiteral("arguments.txt")), QByteArray("-s\ns\n"));
}

TEST(OsascriptScriptHost, ReportsErrorsUnreadableAnswersAndOverlongOutput) {
    const QString program = writeFakeProgram();
    {
        OsascriptScriptHost host(program);
        setAnswer("", "1:2: execution error: 対象の表示範囲が変わりました。 (-2700)\n", 1);
        EXPECT_EQ(host.run(QStringLiteral("x")),
                  ScriptOutcome::failed(-2700, QStringLiteral("対象の表示範囲が変わりました。")));
    }
    {
        OsascriptScriptHost host(program);
        setAnswer("", "", 0);
        EXPECT_EQ(host.run(QStringLiteral("x")), ScriptOutcome::completed(ScriptValue()));
    }
    {
        OsascriptScriptHost host(program);
        setAnswer("{a:1}\n", "", 0);
        EXPECT_EQ(host.run(QStringLiteral("x")), ScriptOutcome::failed(std::nullopt, std::nullopt));
    }
    {
        OsascriptScriptHost host(program, 1000);
        setAnswer("\"" + QByteArray(5000, 'y') + "\"\n", "", 0);
        EXPECT_EQ(host.run(QStringLiteral("x")), ScriptOutcome::failed(std::nullopt, std::nullopt));
    }
    {
        OsascriptScriptHost host(test::testPath(QStringLiteral("no-such-program")));
        EXPECT_EQ(host.run(QStringLiteral("x")), ScriptOutcome::notCreated());
    }
}

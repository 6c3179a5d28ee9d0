// A reader process for the tests: the real reader loop, walled in as the reader is, with the
// scripted recognizer in place of the engine. The script is the file "reader-script.json" in
// the folder of the path the double was started by (the readers' environment carries nothing a
// test could name it by), an object from "item:page" (both zero-based; an image is page 0) to
// what that page does:
//   {"lines": [...], "delay": milliseconds, "failure": "app" | "recognition" | "crash" |
//    "hang" | "spin" | "garbage"}
// A page the script does not name is recognised with no lines.

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "import/reader/ReaderLoop.h"
#include "import/reader/ReaderWall.h"
#include "records/AppFailure.h"
#include "tests/support/import/ScriptedRecognizer.h"

namespace {

using namespace korvane;

class ScriptedPages : public reader::PageRecognition {
public:
    explicit ScriptedPages(QJsonObject script) : m_script(std::move(script)) {}

    TextRecognizer& recognizerFor(const reader::Job& job, int pageIndex) override {
        const QJsonObject page =
            m_script.value(QStringLiteral("%1:%2").arg(job.item).arg(pageIndex)).toObject();
        std::this_thread::sleep_for(
            std::chrono::milliseconds(page.value(QStringLiteral("delay")).toInt()));
        m_recognizer = test::ScriptedRecognizer();
        const QString failure = page.value(QStringLiteral("failure")).toString();
        if (failure == QStringLiteral("app")) {
            throw AppFailure(QStringLiteral("scripted failure of page %1").arg(pageIndex + 1));
        }
        if (failure == QStringLiteral("recognition")) {
            m_recognizer.fail();
        } else if (failure == QStringLiteral("crash")) {
            std::abort();
        } else if (failure == QStringLiteral("hang")) {
            for (;;) {
                ::pause();
            }
        } else if (failure == QStringLiteral("spin")) {
            std::atomic<unsigned long> turns{0};
            for (;;) {
                turns.fetch_add(1, std::memory_order_relaxed);
            }
        } else if (failure == QStringLiteral("garbage")) {
            const char garbage[] = "\xff\xff\xff\x7fnot an answer";
            (void)!::write(STDOUT_FILENO, garbage, sizeof garbage);
        }
        QStringList lines;
        for (const QJsonValue& line : page.value(QStringLiteral("lines")).toArray()) {
            lines.append(line.toString());
        }
        m_recognizer.answer(test::observationsOfLines(lines));
        return m_recognizer;
    }

private:
    QJsonObject m_script;
    test::ScriptedRecognizer m_recognizer;
};

QJsonObject readScript(const char* startedAs) {
    QFile file(QFileInfo(QFile::decodeName(startedAs))
                   .dir()
                   .filePath(QStringLiteral("reader-script.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

}  // namespace

int main(int argc, char** argv) {
    reader::closeInheritedDescriptors();
    const std::optional<qint64> parent = reader::parentFromArguments(argc, argv);
    if (!parent) {
        return 2;
    }
    QCoreApplication application(argc, argv);
    const QJsonObject script = readScript(argv[0]);
    if (!reader::prepareReaderProcess(*parent)) {
        return 2;
    }
    reader::enterReaderWall({.recognition = false});
    ScriptedPages recognition(script);
    return reader::runReaderLoop(STDIN_FILENO, STDOUT_FILENO, recognition);
}

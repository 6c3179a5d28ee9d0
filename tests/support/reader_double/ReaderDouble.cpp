// A reader process for the tests: the real reader loop, walled in as the reader is, with the
// scripted recognizer in place of the engine. The script is the file "reader-script.json" in
// the folder of the path the double was started by (the readers' environment carries nothing a
// test could name it by), an object from "item:page" (both zero-based; an image is page 0) to
// what that page does:
//   {"lines": [...], "delay": milliseconds, "failure": "app" | "foreign" | "cancelled" |
//    "recognition" | "crash" | "killed" | "hang" | "spin" | "garbage"}
// "app" fails the page with the import's own message that the page cannot be opened; "foreign"
// with a text of the reader's own. "killed" ends the reader by SIGKILL, as the system's
// out-of-memory killer does.
// With the key "fake" the process is a scripted fake reader instead, which reads nothing and
// answers every job by hand: a PDF has "pages" pages, and each page or image answers
//   {"records": count, "text": UTF-8 bytes of each record, "page": each record's page,
//    "notices": [...]}, or the failure {"kind": n, "number": n}, or a preview reader's answer
//    {"preview": "sizes" | "image"}.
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

#include "import/reader/ReaderChannel.h"
#include "import/reader/ReaderLoop.h"
#include "import/reader/ReaderProtocol.h"
#include "import/reader/ReaderWall.h"
#include "import/recognition/Cancellation.h"
#include "records/AppFailure.h"
#include "records/Localization.h"
#include "tests/support/import/ScriptedRecognizer.h"

namespace {

using namespace korvane;

[[noreturn]] void hang() {
    for (;;) {
        ::pause();
    }
}

// The answer of the scripted fake reader to one job.
reader::Answer fakeAnswer(const reader::Job& job, const QJsonObject& fake) {
    if (job.kind == reader::JobKind::openPdf) {
        return reader::Opened{fake.value(QStringLiteral("pages")).toInt(1)};
    }
    const QString preview = fake.value(QStringLiteral("preview")).toString();
    if (preview == QStringLiteral("sizes")) {
        return reader::PageSizes{{QSizeF(100, 100)}};
    }
    if (preview == QStringLiteral("image")) {
        return reader::PageImage{job.firstPage, 1, 1, 4};
    }
    if (fake.contains(QStringLiteral("kind"))) {
        return reader::Failure{
            static_cast<reader::FailureKind>(fake.value(QStringLiteral("kind")).toInt()),
            fake.value(QStringLiteral("number")).toInt()};
    }
    const TextRecord record{
        QString(fake.value(QStringLiteral("text")).toInt(1), QLatin1Char('x')),
        static_cast<qint64>(fake.value(QStringLiteral("page")).toDouble(job.firstPage + 1)), false,
        false, std::nullopt};
    reader::PageRead page{job.firstPage, {}, {}};
    page.records.fill(record, fake.value(QStringLiteral("records")).toInt(1));
    for (const QJsonValue& notice : fake.value(QStringLiteral("notices")).toArray()) {
        page.notices.append(notice.toString());
    }
    return page;
}

// Answers every job by the script alone, reading nothing.
int runFakeReader(const QJsonObject& fake) {
    for (;;) {
        const std::optional<reader::ReceivedFrame> frame =
            reader::receiveFrame(STDIN_FILENO, reader::largestJob);
        if (!frame) {
            return 0;
        }
        for (const int descriptor : frame->descriptors) {
            ::close(descriptor);
        }
        const std::optional<reader::Job> job = reader::decodeJob(frame->payload);
        if (!job) {
            return 3;
        }
        const reader::Answer answer = fakeAnswer(*job, fake);
        reader::sendFrame(STDOUT_FILENO, reader::encodeAnswer(answer));
        if (std::holds_alternative<reader::PageRead>(answer)) {
            reader::sendFrame(STDOUT_FILENO, reader::encodeAnswer(reader::Finished{}));
        }
    }
}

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
            throw AppFailure(localized("PDFの{0}ページ目を開けません。", pageIndex + 1));
        }
        if (failure == QStringLiteral("foreign")) {
            throw AppFailure(QStringLiteral("The task was cancelled."));
        }
        if (failure == QStringLiteral("cancelled")) {
            throw TaskCancelled();
        }
        if (failure == QStringLiteral("recognition")) {
            m_recognizer.fail();
        } else if (failure == QStringLiteral("crash")) {
            std::abort();
        } else if (failure == QStringLiteral("killed")) {
            ::raise(SIGKILL);
        } else if (failure == QStringLiteral("hang")) {
            hang();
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
    const std::optional<reader::ReaderArguments> arguments = reader::readerArguments(argc, argv);
    if (!arguments || arguments->preview) {
        return 2;
    }
    QCoreApplication application(argc, argv);
    const QJsonObject script = readScript(argv[0]);
    if (!reader::prepareReaderProcess(arguments->parent)) {
        return 2;
    }
    reader::enterReaderWall({.recognition = false});
    if (script.contains(QStringLiteral("fake"))) {
        return runFakeReader(script.value(QStringLiteral("fake")).toObject());
    }
    ScriptedPages recognition(script);
    return reader::runReaderLoop(STDIN_FILENO, STDOUT_FILENO, recognition);
}

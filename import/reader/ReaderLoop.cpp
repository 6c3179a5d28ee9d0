#include "import/reader/ReaderLoop.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QThreadPool>

#include "import/PdfFile.h"
#include "import/SelectReading.h"
#include "import/reader/PreviewJobs.h"
#include "import/reader/ReaderChannel.h"
#include "import/reader/ReaderFailures.h"
#include "import/reader/ReaderSettings.h"
#include "import/reader/SealedFile.h"
#include "platform/Preferences.h"
#include "records/AppFailure.h"
#include "records/Localization.h"

namespace korvane::reader {

namespace {

constexpr rlim_t descriptorLimit = 64;

// Exit codes the parent never needs to tell apart: each means the file could not be read.
constexpr int garbledJob = 3;
constexpr int outOfMemory = 4;
constexpr int unexpectedFailure = 5;

bool setLimit(int resource, rlim_t value) {
    const rlimit limit{value, value};
    return ::setrlimit(resource, &limit) == 0;
}

// The file the last job was about, kept for the next pages of the same file.
struct CurrentFile {
    std::uint64_t id = 0;
    std::unique_ptr<MappedFile> mapping;
    std::unique_ptr<PdfFile> pdf;  // goes before the mapping it reads from

    ~CurrentFile() { pdf.reset(); }
    const PdfFile& openPdf() {
        if (!pdf) {
            pdf = std::make_unique<PdfFile>(mapping->bytes());
        }
        return *pdf;
    }
};

// The messages of the import are made in the parent's interface language, which may live in
// preferences this process cannot see.
void useLanguage(const QString& code) {
    static QString current;
    if (code == current) {
        return;
    }
    current = code;
    auto preferences = makeMemoryPreferences();
    preferences->setValue(QString::fromLatin1(interfaceLanguageKey), code);
    setStandardPreferences(preferences);
}

// What is sent for a job that threw: its kind, never its text.
Failure failureFor(std::exception_ptr thrown, const Job& job) {
    try {
        std::rethrow_exception(thrown);
    } catch (const AppFailure& failure) {
        return failureOf(failure, job);
    } catch (const RecognitionError& error) {
        return failureOf(error);
    } catch (const std::bad_alloc&) {
        std::_Exit(outOfMemory);
    } catch (const std::exception&) {
        return {FailureKind::unreadable, 0};
    } catch (...) {
        std::_Exit(unexpectedFailure);
    }
}

void send(int output, const Answer& answer, int descriptor = -1) {
    if (!sendFrame(output, encodeAnswer(answer), descriptor)) {
        // The parent is gone; nobody waits for the rest.
        std::_Exit(0);
    }
}

bool isPreviewJob(JobKind kind) {
    return kind == JobKind::previewPdf || kind == JobKind::renderPage;
}

// `recognition` null: a preview reader, which is never given a job that recognises.
void runJob(const Job& job, CurrentFile& file, PageRecognition* recognition, int output) {
    switch (job.kind) {
        case JobKind::previewPdf:
            send(output, previewPageSizes(file.openPdf()));
            return;
        case JobKind::renderPage: {
            const RenderedPage page =
                renderPreviewPage(file.openPdf(), job.firstPage, job.pixelWidth);
            send(output, page.image, page.pixels->descriptor());
            return;
        }
        case JobKind::openPdf: {
            const PdfFile& pdf = file.openPdf();
            ImportService::checkPdfCanBeRead(pdf);
            send(output, Opened{pdf.pageCount()});
            return;
        }
        case JobKind::readPages: {
            const PdfFile& pdf = file.openPdf();
            ImportService::checkPdfCanBeRead(pdf);
            for (int index = job.firstPage; index < job.firstPage + job.pageCount; ++index) {
                const PdfPageReading reading = ImportService::readPdfPageAt(
                    pdf, index, job.rule, recognition->recognizerFor(job, index), {});
                send(output, PageRead{index, reading.records, reading.notices});
            }
            send(output, Finished{});
            return;
        }
        case JobKind::readImage: {
            const QList<TextRecord> records = ImportService::readListImage(
                file.mapping->bytes(), job.rule, recognition->recognizerFor(job, 0), {});
            send(output, PageRead{0, records, {}});
            send(output, Finished{});
            return;
        }
    }
}

}  // namespace

std::optional<ReaderArguments> readerArguments(int argc, char** argv) {
    const bool preview = argc == 4 && std::strcmp(argv[3], "--preview") == 0;
    if ((argc != 3 && !preview) || std::strcmp(argv[1], "--parent") != 0) {
        return std::nullopt;
    }
    bool number = false;
    const qint64 parent = QByteArray(argv[2]).toLongLong(&number);
    return number ? std::optional<ReaderArguments>({parent, preview}) : std::nullopt;
}

bool prepareReaderProcess(qint64 expectedParent) {
    // The OpenMP runtime reads its limit before main, and Tesseract asks for its thread counts
    // explicitly, so only the environment keeps a reader to one thread.
    if (qgetenv("OMP_THREAD_LIMIT") != "1" || qgetenv("MALLOC_ARENA_MAX") != "1") {
        return false;
    }
    // The death signal was asked for between fork and exec; a parent that died before it would
    // leave this process adopted, and it must not read on for nobody.
    if (static_cast<qint64>(::getppid()) != expectedParent) {
        return false;
    }
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    // The data limit, not the address space: most of that is thread stacks and malloc
    // reservations, and a process out of address space inside the image threads hangs.
    if (!setLimit(RLIMIT_CORE, 0) ||
        !setLimit(RLIMIT_DATA, static_cast<rlim_t>(ImportService::readerDataLimit))) {
        return false;
    }
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    return setLimit(RLIMIT_NOFILE, descriptorLimit);
}

namespace {

int runLoop(int input, int output, PageRecognition* recognition) {
    CurrentFile file;
    for (;;) {
        std::optional<ReceivedFrame> frame = receiveFrame(input, largestJob);
        if (!frame) {
            return 0;
        }
        const std::optional<Job> job = decodeJob(frame->payload);
        if (!job || frame->descriptors.size() != 1 ||
            isPreviewJob(job->kind) != (recognition == nullptr)) {
            return garbledJob;
        }
        if (job->fileId != file.id || !file.mapping) {
            file.pdf.reset();
            file.mapping = MappedFile::take(frame->descriptors.front());
            file.id = job->fileId;
            if (!file.mapping) {
                return garbledJob;
            }
        } else {
            ::close(frame->descriptors.front());
        }
        useLanguage(job->languageCode);
        try {
            runJob(*job, file, recognition, output);
        } catch (...) {
            send(output, failureFor(std::current_exception(), *job));
        }
    }
}

}  // namespace

int runReaderLoop(int input, int output, PageRecognition& recognition) {
    return runLoop(input, output, &recognition);
}

int runPreviewReaderLoop(int input, int output) {
    return runLoop(input, output, nullptr);
}

}  // namespace korvane::reader

#include "import/reader/PooledReader.h"

#include <algorithm>
#include <chrono>
#include <csignal>

#include <poll.h>

#include "import/PdfPages.h"
#include "import/SelectReading.h"
#include "import/reader/ReaderFailures.h"
#include "platform/MachineCapacity.h"
#include "platform/UnicodeText.h"
#include "records/AppFailure.h"

namespace korvane::reader {

namespace {

// The parent never waits longer than this before it looks at deadlines and cancellation again.
constexpr int sliceMilliseconds = 100;

// A reader whose end of the socket closed has ended or is about to; the system needs no longer.
constexpr int endMilliseconds = 1000;

// UTF-8 bytes of the records' texts.
qsizetype textBytes(const QList<TextRecord>& records) {
    qsizetype bytes = 0;
    for (const TextRecord& record : records) {
        bytes += utf8Length(record.text);
    }
    return bytes;
}

}  // namespace

PooledReader::PooledReader(const ImportService::ReaderSettings& settings, const NamingRule& rule,
                           QString languageCode, CancellationCheck isCancelled)
    : m_settings(settings),
      m_rule(rule),
      m_languageCode(std::move(languageCode)),
      m_isCancelled(std::move(isCancelled)),
      m_readers(settings.readers > 0 ? settings.readers
                                     : ImportService::readerCountForThisMachine()),
      m_memoryKillCounter(memoryKillCounterUnder(settings.controlGroupRoot)) {}

PooledReader::~PooledReader() {
    stopAll();
}

void PooledReader::startPdf(qsizetype position, const QByteArray& bytes, const QString& fileName) {
    start(position, bytes, fileName, true);
}

void PooledReader::startImage(qsizetype position, const QByteArray& bytes,
                              const QString& fileName) {
    start(position, bytes, fileName, false);
}

void PooledReader::start(qsizetype position, const QByteArray& bytes, const QString& fileName,
                         bool pdf) {
    File& file = m_files[position];
    file.fileName = fileName;
    file.memory = std::make_unique<SealedFile>(bytes);
    file.id = m_nextFileId++;
    file.pdf = pdf;
    m_queued.insert(Key{position, pdf ? -1 : 0});
    pump(0);
}

void PooledReader::advance() {
    pump(0);
    throwIfSettled();
}

QHash<qsizetype, SourceReading> PooledReader::finish() {
    while (!settled()) {
        pump(sliceMilliseconds);
    }
    throwIfSettled();
    stopAll();
    QHash<qsizetype, SourceReading> readings;
    for (auto& [position, file] : m_files) {
        SourceReading& reading = readings[position];
        for (const auto& [page, read] : file.pages) {
            reading.records.append(read.records);
            reading.notices.append(read.notices);
        }
    }
    return readings;
}

bool PooledReader::earlierThanFailure(const Key& key) const {
    return !m_failure || key < m_failure->first;
}

// Settled: nothing left that could end before the failure found, or nothing left at all.
bool PooledReader::settled() const {
    if (!m_queued.empty() && earlierThanFailure(*m_queued.begin())) {
        return false;
    }
    return std::none_of(m_workers.begin(), m_workers.end(), [this](const Worker& worker) {
        return worker.job && earlierThanFailure(*worker.job);
    });
}

void PooledReader::throwIfSettled() {
    if (m_failure && settled()) {
        stopAll();
        std::rethrow_exception(m_failure->second);
    }
}

void PooledReader::stopAll() {
    m_workers.clear();
    m_queued.clear();
}

void PooledReader::record(const Key& key, std::exception_ptr failure) {
    if (!earlierThanFailure(key)) {
        return;
    }
    m_failure = {key, std::move(failure)};
    // Nothing after the first failure matters any more.
    // The readers still busy after it are let go at the end of the slice.
    m_queued.erase(m_queued.upper_bound(key), m_queued.end());
}

void PooledReader::dropWorkersAfterFailure() {
    std::erase_if(m_workers, [this](const Worker& worker) {
        return worker.job && !earlierThanFailure(*worker.job);
    });
}

void PooledReader::workerFailed(size_t index, bool endedByItself) {
    Worker& worker = m_workers[index];
    const std::optional<Key> job = worker.job;
    const bool outOfMemory = job && endedByItself && killedForMemory(worker);
    m_workers.erase(m_workers.begin() + static_cast<std::ptrdiff_t>(index));
    if (job) {
        const QString& fileName = m_files.at(job->position).fileName;
        record(*job,
               std::make_exception_ptr(AppFailure(outOfMemory ? outOfMemoryMessage(fileName)
                                                              : unreadableFileMessage(fileName))));
    }
}

// The system's out-of-memory killer sends SIGKILL and counts the process in its control group;
// the parent's own kills never come here.
bool PooledReader::killedForMemory(Worker& worker) {
    if (!worker.memoryKillsAtStart || worker.process->endingSignal(endMilliseconds) != SIGKILL) {
        return false;
    }
    const std::optional<qint64> kills = memoryKills(m_memoryKillCounter);
    return kills && *kills > *worker.memoryKillsAtStart;
}

Job PooledReader::jobFor(const Key& key) const {
    const File& file = m_files.at(key.position);
    Job job;
    job.kind = !file.pdf      ? JobKind::readImage
               : key.page < 0 ? JobKind::openPdf
                              : JobKind::readPages;
    job.fileId = file.id;
    job.item = static_cast<std::int32_t>(key.position);
    job.firstPage = std::max(key.page, 0);
    job.pageCount = job.kind == JobKind::openPdf ? 0 : 1;
    job.rule = m_rule;
    job.languageCode = m_languageCode;
    return job;
}

void PooledReader::dispatch() {
    while (!m_queued.empty()) {
        auto idle = std::find_if(m_workers.begin(), m_workers.end(),
                                 [](const Worker& worker) { return !worker.job; });
        if (idle == m_workers.end()) {
            if (static_cast<int>(m_workers.size()) >= m_readers) {
                return;
            }
            Worker worker;
            worker.process = std::make_unique<ReaderProcess>(m_settings.readerPath);
            m_workers.push_back(std::move(worker));
            idle = m_workers.end() - 1;
        }
        const Key key = *m_queued.begin();
        m_queued.erase(m_queued.begin());
        idle->job = key;
        idle->pageArrived = false;
        idle->wall.start();
        idle->processorAtStart = idle->process->processorSeconds();
        idle->memoryKillsAtStart =
            m_memoryKillCounter.isEmpty() ? std::nullopt : memoryKills(m_memoryKillCounter);
        if (!idle->process->send(jobFor(key), m_files.at(key.position).memory->descriptor())) {
            workerFailed(static_cast<size_t>(idle - m_workers.begin()), true);
            dropWorkersAfterFailure();
        }
    }
}

// A page's answer as a real reader gives it: every record on the job's page, and at most the
// one notice of a PDF page, which is worded here. Within the import's bounds, counted as it
// comes, so that a reader cannot grow this process by answering more.
PageRead PooledReader::believedPage(const Key& key, const File& file, const PageRead& page) {
    const qint64 pageNumber = qint64{key.page} + 1;
    const bool onItsPage = std::all_of(page.records.begin(), page.records.end(),
                                       [&](const TextRecord& r) { return r.page == pageNumber; });
    m_answeredRecords += page.records.size();
    m_answeredText += textBytes(page.records);
    if (!onItsPage || (!file.pdf && !page.notices.isEmpty()) ||
        m_answeredRecords > largestImportRecords || m_answeredText > largestImportText) {
        throw std::invalid_argument("garbled answer");
    }
    PageRead believed{page.pageIndex, page.records, {}};
    if (!page.notices.isEmpty()) {
        believed.notices.append(ImportService::pageNotice(pageNumber));
    }
    return believed;
}

void PooledReader::handle(Worker& worker, const QByteArray& payload) {
    const std::optional<Answer> answer = decodeAnswer(payload);
    if (!answer || !worker.job) {
        throw std::invalid_argument("garbled answer");
    }
    const Key key = *worker.job;
    File& file = m_files.at(key.position);
    if (const auto* opened = std::get_if<Opened>(&*answer)) {
        if (key.page != -1 || opened->pageCount < 1 ||
            opened->pageCount > ImportService::maximumPdfPages) {
            throw std::invalid_argument("garbled answer");
        }
        worker.job.reset();
        for (int page = 0; page < opened->pageCount; ++page) {
            if (earlierThanFailure(Key{key.position, page})) {
                m_queued.insert(Key{key.position, page});
            }
        }
        return;
    }
    if (const auto* page = std::get_if<PageRead>(&*answer)) {
        if (key.page < 0 || page->pageIndex != key.page || worker.pageArrived) {
            throw std::invalid_argument("garbled answer");
        }
        worker.pageArrived = true;
        file.pages[key.page] = believedPage(key, file, *page);
        return;
    }
    if (std::holds_alternative<Finished>(*answer)) {
        if (!worker.pageArrived) {
            throw std::invalid_argument("garbled answer");
        }
        worker.job.reset();
        return;
    }
    // A preview reader's answers have no place in an import.
    const auto* failure = std::get_if<Failure>(&*answer);
    if (failure == nullptr) {
        throw std::invalid_argument("garbled answer");
    }
    worker.job.reset();
    record(key, thrownFor(*failure, jobFor(key), file.fileName));
}

// Reads what the worker sent; false when it is gone, garbled or past a deadline.
bool PooledReader::keepsWorking(const Worker& worker) {
    if (!worker.job) {
        return true;
    }
    const auto wall = std::chrono::milliseconds(worker.wall.elapsed());
    if (worker.job->page < 0) {
        return wall <= m_settings.openDeadline;
    }
    const auto processor =
        std::chrono::duration<double>(worker.process->processorSeconds() - worker.processorAtStart);
    return wall <= m_settings.pageWallDeadline && processor <= m_settings.pageProcessorDeadline;
}

void PooledReader::pump(int timeoutMilliseconds) {
    if (m_isCancelled && m_isCancelled()) {
        stopAll();
        throw TaskCancelled();
    }
    dispatch();
    std::vector<pollfd> sockets;
    for (const Worker& worker : m_workers) {
        sockets.push_back(pollfd{worker.process->socket(), POLLIN, 0});
    }
    if (sockets.empty()) {
        return;
    }
    int ready = 0;
    do {
        ready = ::poll(sockets.data(), sockets.size(), timeoutMilliseconds);
    } while (ready < 0 && errno == EINTR);

    // From the back, so that removing a worker leaves the indices before it valid.
    for (size_t index = m_workers.size(); index-- > 0;) {
        Worker& worker = m_workers[index];
        bool ended = false;
        bool garbled = false;
        if (sockets[index].revents != 0) {
            ended = !worker.process->answers().readFrom(worker.process->socket());
            try {
                while (std::optional<QByteArray> payload = worker.process->answers().takeFrame()) {
                    handle(worker, *payload);
                }
            } catch (const std::invalid_argument&) {
                garbled = true;
            }
            garbled = garbled || worker.process->answers().garbled();
        }
        if (ended || garbled || !keepsWorking(worker)) {
            workerFailed(index, ended && !garbled);
        }
    }
    dropWorkersAfterFailure();
    dispatch();
}

}  // namespace korvane::reader

#pragma once

#include <compare>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QElapsedTimer>

#include "import/SelectReader.h"
#include "import/reader/ReaderProcess.h"
#include "import/reader/ReaderSettings.h"
#include "import/reader/SealedFile.h"
#include "import/recognition/Cancellation.h"
#include "records/NamingRule.h"

namespace korvane::reader {

// Reads the PDFs and list images of one import in a pool of reader processes, a PDF's pages
// spread over the pool. Readers are started as work comes, reused for the whole import, and
// killed when it ends, when a reader passes a deadline or answers garbage, and on cancellation.
// Must be made, used and destroyed on one thread.
class PooledReader : public SelectReader {
public:
    PooledReader(const ImportService::ReaderSettings& settings, const NamingRule& rule,
                 QString languageCode, CancellationCheck isCancelled);
    ~PooledReader() override;

    void startPdf(qsizetype position, const QByteArray& bytes, const QString& fileName) override;
    void startImage(qsizetype position, const QByteArray& bytes, const QString& fileName) override;
    void advance() override;
    QHash<qsizetype, SourceReading> finish() override;

private:
    // One unit of work in item and page order: a PDF's opening (page -1), a page, an image (0).
    struct Key {
        qsizetype position = 0;
        int page = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct File {
        QString fileName;
        std::unique_ptr<SealedFile> memory;
        std::uint64_t id = 0;
        bool pdf = false;
        std::map<int, PageRead> pages;
    };
    struct Worker {
        std::unique_ptr<ReaderProcess> process;
        std::optional<Key> job;
        bool pageArrived = false;
        QElapsedTimer wall;
        double processorAtStart = 0;
        std::optional<qint64> memoryKillsAtStart;
    };

    void start(qsizetype position, const QByteArray& bytes, const QString& fileName, bool pdf);
    // One slice of waiting of at most `timeoutMilliseconds`.
    void pump(int timeoutMilliseconds);
    void dispatch();
    Job jobFor(const Key& key) const;
    void handle(Worker& worker, const QByteArray& payload);
    PageRead believedPage(const Key& key, const File& file, const PageRead& page);
    bool keepsWorking(const Worker& worker);
    // `endedByItself`: the reader's end of the socket closed, rather than the parent ending it.
    void workerFailed(size_t index, bool endedByItself);
    bool killedForMemory(Worker& worker);
    void record(const Key& key, std::exception_ptr failure);
    void dropWorkersAfterFailure();
    void throwIfSettled();
    bool settled() const;
    bool earlierThanFailure(const Key& key) const;
    void stopAll();

    ImportService::ReaderSettings m_settings;
    NamingRule m_rule;
    QString m_languageCode;
    CancellationCheck m_isCancelled;
    int m_readers = 1;
    std::map<qsizetype, File> m_files;
    std::set<Key> m_queued;
    std::vector<Worker> m_workers;
    std::optional<std::pair<Key, std::exception_ptr>> m_failure;
    std::uint64_t m_nextFileId = 1;
    QString m_memoryKillCounter;
    // What the readers answered so far, against the import's bounds.
    qsizetype m_answeredRecords = 0;
    qsizetype m_answeredText = 0;
};

}  // namespace korvane::reader

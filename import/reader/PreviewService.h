#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <QObject>
#include <QUrl>

#include "import/reader/ReaderSettings.h"

namespace korvane::reader {

class PreviewDocument;
class PreviewReader;

// What a document asks of the previews' thread, shared with it under the service's lock.
struct PreviewWork {
    QUrl url;
    bool opened = false;  // the thread has taken the opening
    QList<int> wanted;    // pages still to render, in order
    int pixelWidth = 0;   // the width they are wanted at
    // Pages taken by the thread and not yet handed to the document, with their widths.
    std::map<int, int> underway;
};

// The window's PDF previews, read by one `korvane-reader --preview` at a time. The reader is
// started, used and ended on a thread of this service's own, which lives until `stop`, so the
// reader never outlives the thread that started it and the window never waits on it. The
// document shown now keeps its reader; opening another ends that reader at once.
class PreviewService {
public:
    explicit PreviewService(const ImportService::ReaderSettings& settings);
    // Stops, as `stop` does.
    ~PreviewService();
    PreviewService(const PreviewService&) = delete;
    PreviewService& operator=(const PreviewService&) = delete;

    // The document of the PDF stored at `url`: the one shown now when it has the same address
    // and is still held, else a new one, read within the import's limits and measured by a
    // reader. Call on the window's thread.
    std::shared_ptr<PreviewDocument> open(const QUrl& url);
    // Kills the reader at once and ends the thread; every document not ready, and every one
    // opened later, fails.
    void stop();

    // How many files the previews have read, so the same address shown twice reads once.
    int filesRead() const;

private:
    friend class PreviewDocument;
    // The document lets go of its work, and of the reader when it is the one shown.
    void release(const std::shared_ptr<PreviewWork>& work);
    void wantChanged();
    void interrupt();
    void run();
    void openWork(std::unique_lock<std::mutex>& lock, const std::shared_ptr<PreviewWork>& work,
                  std::unique_ptr<PreviewReader>& reader);
    void renderWork(std::unique_lock<std::mutex>& lock, const std::shared_ptr<PreviewWork>& work,
                    PreviewReader& reader);

    ImportService::ReaderSettings m_settings;
    // Calls from the thread come back to the window's thread through it; it outlives the thread.
    std::unique_ptr<QObject> m_receiver;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::shared_ptr<PreviewWork> m_current;
    std::weak_ptr<PreviewDocument> m_shown;
    bool m_stopping = false;
    int m_filesRead = 0;
    // Readable while the thread's wait for a reader must end now.
    int m_interruption = -1;
    std::thread m_thread;
};

}  // namespace korvane::reader

/*
 * Keeps one background thread that reads the PDF shown now, with one reader at a time. The
 * window's thread sets the current work under the mutex and wakes this thread, which replaces the
 * reader, measures the file and then renders the wanted pages one by one. Since the thread may be
 * waiting inside a reader, where the condition variable cannot reach it, a change of document or a
 * stop also writes to an eventfd that the reader polls. Results return as queued calls on the
 * receiver, which drop those whose work is not the shown document's.
 */
#include "import/reader/PreviewService.h"

#include <cerrno>

#include <sys/eventfd.h>
#include <unistd.h>
#include <QMetaObject>

#include "files/BoundedFiles.h"
#include "import/ImportItems.h"
#include "import/reader/PreviewDocument.h"
#include "import/reader/PreviewReader.h"

namespace korvane::reader {

namespace {

// One read sets the counter back to 0 however many writes came before, and returns at once when
// there were none, as the descriptor is non-blocking.
void drain(int descriptor) {
    eventfd_t value = 0;
    (void)::eventfd_read(descriptor, &value);
}

}  // namespace

PreviewService::PreviewService(const ImportService::ReaderSettings& settings)
    : m_settings(settings),
      m_receiver(std::make_unique<QObject>()),
      m_interruption(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

// The thread is joined before the descriptor it polls is closed.
PreviewService::~PreviewService() {
    stop();
    if (m_interruption >= 0) {
        ::close(m_interruption);
    }
}

void PreviewService::stop() {
    {
        // The flag and the interruption are set under one lock, so the thread cannot drain the
        // interruption without then seeing the flag.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        interrupt();
    }
    m_wake.notify_all();
    // The lock is free by now, as the thread needs it to leave its loop. A second stop finds
    // nothing to join.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // Queued deliveries of the ended thread are dropped with the receiver's pending calls.
    if (const std::shared_ptr<PreviewDocument> shown = m_shown.lock()) {
        shown->failed();
    }
}

int PreviewService::filesRead() const {
    const std::lock_guard lock(m_mutex);
    return m_filesRead;
}

std::shared_ptr<PreviewDocument> PreviewService::open(const QUrl& url) {
    std::shared_ptr<PreviewDocument> shown = m_shown.lock();
    // A failed document is not reused, so opening the same address again tries afresh.
    if (shown && shown->url() == url && shown->state() != PreviewDocument::State::failed) {
        return shown;
    }
    auto work = std::make_shared<PreviewWork>();
    work->url = url;
    // The constructor is private to the document and its friend, which std::make_shared is not.
    std::shared_ptr<PreviewDocument> document(new PreviewDocument(*this, work));
    bool stopped = false;
    {
        const std::lock_guard lock(m_mutex);
        stopped = m_stopping || m_interruption < 0;
        if (!stopped) {
            m_current = work;
            // Whatever the thread waits for now is no longer shown.
            interrupt();
            // The first opening starts the thread; its loop waits for the mutex until this block
            // ends.
            if (!m_thread.joinable()) {
                m_thread = std::thread([this] { run(); });
            }
        }
    }
    // Set before control returns to the event loop, so no queued result of the new work can run
    // ahead of it.
    m_shown = document;
    if (stopped) {
        document->failed();
    }
    m_wake.notify_all();
    return document;
}

void PreviewService::release(const std::shared_ptr<PreviewWork>& work) {
    {
        const std::lock_guard lock(m_mutex);
        // A document let go after another was opened must not interrupt the newer one's reader.
        if (m_current != work) {
            return;
        }
        m_current.reset();
        interrupt();
    }
    m_wake.notify_all();
}

// Does not interrupt: the page being rendered is finished, and the new list counts from the next
// round.
void PreviewService::wantChanged() {
    m_wake.notify_all();
}

// Called with the lock held.
void PreviewService::interrupt() {
    // The descriptor stays readable until drained, so an interruption raised before the reader
    // starts to poll is not lost.
    if (m_interruption >= 0) {
        (void)::eventfd_write(m_interruption, 1);
    }
}

// Holds the lock except while a reader is started, used or ended, so the window's calls do not
// wait for that work.
void PreviewService::run() {
    std::unique_ptr<PreviewReader> reader;
    std::shared_ptr<PreviewWork> readerWork;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this, &readerWork] {
            return m_stopping || m_current != readerWork ||
                   (m_current && m_current->opened && !m_current->wanted.isEmpty());
        });
        // Every interruption before this point was for a change seen now.
        drain(m_interruption);
        if (m_stopping) {
            break;
        }
        if (m_current != readerWork) {
            // Another document, or none: the old reader goes first.
            readerWork = m_current;
            lock.unlock();
            reader.reset();
            lock.lock();
            // The current work may have changed while the lock was free; then nothing is opened,
            // and the next round sees the difference.
            if (readerWork && readerWork == m_current) {
                openWork(lock, readerWork, reader);
            }
            continue;
        }
        if (reader) {
            renderWork(lock, readerWork, *reader);
        } else {
            // The opening failed. Pages left in the list would keep the wait's condition true and
            // the loop spinning.
            readerWork->wanted.clear();
        }
    }
    lock.unlock();
    reader.reset();
}

// Enters and leaves with the lock held, but frees it while the file is read and measured.
void PreviewService::openWork(std::unique_lock<std::mutex>& lock,
                              const std::shared_ptr<PreviewWork>& work,
                              std::unique_ptr<PreviewReader>& reader) {
    work->opened = true;
    ++m_filesRead;
    const QUrl url = work->url;
    lock.unlock();
    std::optional<QList<QSizeF>> sizes;
    if (const std::optional<QByteArray> bytes =
            ImportService::readFileQuietly(url, ImportService::otherFileLimit)) {
        try {
            reader = std::make_unique<PreviewReader>(m_settings, *bytes, m_interruption);
            sizes = reader->pageSizes();
        } catch (const std::exception&) {
            sizes.reset();
        }
    }
    // run takes a null reader as the sign that this work cannot be rendered.
    if (!sizes) {
        reader.reset();
    }
    lock.lock();
    QMetaObject::invokeMethod(
        m_receiver.get(),
        [this, work, sizes] {
            if (const std::shared_ptr<PreviewDocument> shown = m_shown.lock();
                shown && shown->m_work == work) {
                shown->opened(sizes);
            }
        },
        Qt::QueuedConnection);
}

void PreviewService::renderWork(std::unique_lock<std::mutex>& lock,
                                const std::shared_ptr<PreviewWork>& work, PreviewReader& reader) {
    // The page moves from `wanted` to `underway` under one lock, so it is not missing from both in
    // between.
    const int index = work->wanted.takeFirst();
    const int pixelWidth = work->pixelWidth;
    work->underway[index] = pixelWidth;
    lock.unlock();
    const std::optional<QImage> image = reader.renderPage(index, pixelWidth);
    lock.lock();
    // Another document took over during the rendering, so the result is dropped, even a failure
    // that the interruption caused.
    if (work != m_current) {
        return;
    }
    if (!image) {
        // A page that fails, or passes a limit, fails the whole preview.
        work->wanted.clear();
    }
    QMetaObject::invokeMethod(
        m_receiver.get(),
        [this, work, index, pixelWidth, image] {
            {
                // Erased on the window's thread just before the page is handed over. The lock ends
                // with this block, since the mutex is not recursive and the document is called
                // next.
                const std::lock_guard handed(m_mutex);
                work->underway.erase(index);
            }
            const std::shared_ptr<PreviewDocument> shown = m_shown.lock();
            if (!shown || shown->m_work != work) {
                return;
            }
            if (image) {
                shown->pageArrived(index, pixelWidth, *image);
            } else {
                shown->failed();
            }
        },
        Qt::QueuedConnection);
}

}  // namespace korvane::reader

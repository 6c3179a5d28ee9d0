#pragma once

#include <deque>
#include <functional>

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Executor.h"
#include "platform/FileSystemInfo.h"
#include "platform/Pasteboard.h"

namespace korvane::test {

// A pasteboard in memory that can be told to refuse writes.
class MemoryPasteboard final : public Pasteboard {
public:
    bool writeString(const QString& text) override;
    std::optional<QString> readString() override { return m_contents; }
    void setRefusesWrites(bool refuses) { m_refusesWrites = refuses; }
    const std::optional<QString>& contents() const { return m_contents; }
    int writeCount() const { return m_writes; }

private:
    std::optional<QString> m_contents;
    bool m_refusesWrites = false;
    int m_writes = 0;
};

// Records what it was asked to open or reveal, and answers as told.
class RecordingDesktop final : public Desktop {
public:
    bool openUrl(const QUrl& url) override;
    bool revealFile(const QString& path) override;
    void setSucceeds(bool succeeds) { m_succeeds = succeeds; }
    const QList<QUrl>& openedUrls() const { return m_opened; }
    const QStringList& revealedFiles() const { return m_revealed; }

private:
    bool m_succeeds = true;
    QList<QUrl> m_opened;
    QStringList m_revealed;
};

// Says a folder is local unless told otherwise for that path.
class ScriptedFileSystemInfo final : public FileSystemInfo {
public:
    bool isLocalFolder(const QString& path) const override;
    void setLocal(const QString& path, bool local) { m_answers.insert(path, local); }
    void setDefaultAnswer(bool local) { m_defaultAnswer = local; }

private:
    QHash<QString, bool> m_answers;
    bool m_defaultAnswer = true;
};

// A clock that stands still until moved.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1'767'225'600, Qt::UTC))
        : m_now(std::move(start)) {}
    QDateTime now() const override { return m_now; }
    void advance(qint64 seconds) { m_now = m_now.addSecs(seconds); }
    void set(const QDateTime& time) { m_now = wholeSeconds(time); }

private:
    QDateTime m_now;
};

// Background jobs and posted calls wait until the test releases them, so what happens while a
// job runs (the list changing, say) is decided by the test, not by timing.
class ManualExecutor final : public Executor {
public:
    void runInBackground(std::function<std::function<void()>()> work) override;
    void post(std::function<void()> call) override;

    size_t pendingJobs() const { return m_jobs.size(); }
    size_t pendingPosts() const { return m_posts.size(); }
    // Runs the oldest job's work, then its main-thread half. False when none is waiting.
    bool runNextJob();
    // Runs the oldest job's work only; its main-thread half waits in `finishNextJob`.
    bool runNextJobWork();
    bool finishNextJob();
    bool runNextPost();
    // Runs posts and jobs, oldest first, until nothing waits.
    void drain();

private:
    std::deque<std::function<std::function<void()>()>> m_jobs;
    std::deque<std::function<void()>> m_finished;
    std::deque<std::function<void()>> m_posts;
};

}  // namespace korvane::test

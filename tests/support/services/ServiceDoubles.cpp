#include "tests/support/services/ServiceDoubles.h"

namespace korvane::test {

bool MemoryPasteboard::writeString(const QString& text) {
    ++m_writes;
    if (m_refusesWrites) {
        return false;
    }
    m_contents = text;
    return true;
}

bool RecordingDesktop::openUrl(const QUrl& url) {
    m_opened.append(url);
    return m_succeeds;
}

bool RecordingDesktop::revealFile(const QString& path) {
    m_revealed.append(path);
    return m_succeeds;
}

bool ScriptedFileSystemInfo::isLocalFolder(const QString& path) const {
    return m_answers.value(path, m_defaultAnswer);
}

void ManualExecutor::runInBackground(std::function<std::function<void()>()> work) {
    m_jobs.push_back(std::move(work));
}

void ManualExecutor::post(std::function<void()> call) {
    m_posts.push_back(std::move(call));
}

bool ManualExecutor::runNextJobWork() {
    if (m_jobs.empty()) {
        return false;
    }
    auto work = std::move(m_jobs.front());
    m_jobs.pop_front();
    m_finished.push_back(work());
    return true;
}

bool ManualExecutor::finishNextJob() {
    if (m_finished.empty()) {
        return false;
    }
    auto done = std::move(m_finished.front());
    m_finished.pop_front();
    done();
    return true;
}

bool ManualExecutor::runNextJob() {
    return runNextJobWork() && finishNextJob();
}

bool ManualExecutor::runNextPost() {
    if (m_posts.empty()) {
        return false;
    }
    auto call = std::move(m_posts.front());
    m_posts.pop_front();
    call();
    return true;
}

void ManualExecutor::drain() {
    while (runNextPost() || finishNextJob() || runNextJob()) {
    }
}

}  // namespace korvane::test

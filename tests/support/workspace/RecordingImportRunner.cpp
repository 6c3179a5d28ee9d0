#include "tests/support/workspace/RecordingImportRunner.h"

namespace korvane::test {

ImportRunner RecordingImportRunner::runner() const {
    return [shared = m_shared](const QList<QUrl>& items, const NamingRule& rule,
                               bool jpegFilesAsNames) {
        const std::lock_guard lock(shared->mutex);
        shared->calls.append({items, rule, jpegFilesAsNames});
        return ImportResult{};
    };
}

QList<RecordingImportRunner::Call> RecordingImportRunner::calls() const {
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->calls;
}

}  // namespace korvane::test

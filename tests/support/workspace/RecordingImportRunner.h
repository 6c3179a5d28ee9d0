#pragma once

#include <memory>
#include <mutex>

#include <QList>
#include <QUrl>

#include "records/NamingRule.h"
#include "workspace/WorkspaceServices.h"

namespace korvane::test {

// An import that reads nothing and remembers what it was asked, for tests of what reaches the
// import. With the manual executor its job waits until the test runs it.
class RecordingImportRunner {
public:
    struct Call {
        QList<QUrl> items;
        NamingRule rule;
        bool jpegFilesAsNames = false;
    };

    ImportRunner runner() const;
    QList<Call> calls() const;

private:
    struct Shared {
        mutable std::mutex mutex;
        QList<Call> calls;
    };
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};

}  // namespace korvane::test

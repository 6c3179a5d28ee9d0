#include "platform/ApplicationLocator.h"

#include <cerrno>
#include <cstring>

#include <QTimer>

#include "platform/MacApplicationLocator.h"

namespace korvane {

namespace {

class AbsentApplicationLocator final : public ApplicationLocator {
public:
    bool isRunning(const QString&) override { return false; }
    std::optional<QString> applicationPath(const QString&) override { return std::nullopt; }
    std::optional<QString> shortVersion(const QString&) override { return std::nullopt; }
    void openUrl(const QUrl&, const QString& identifier, OpenCompletion completion) override {
        QTimer::singleShot(0, [identifier, completion = std::move(completion)] {
            completion(identifier + QStringLiteral(": ") +
                       QString::fromLocal8Bit(std::strerror(ENOENT)));
        });
    }
};

}  // namespace

std::shared_ptr<ApplicationLocator> makeAbsentApplicationLocator() {
    return std::make_shared<AbsentApplicationLocator>();
}

std::shared_ptr<ApplicationLocator> makeSystemApplicationLocator() {
#ifdef Q_OS_MACOS
    return std::make_shared<MacApplicationLocator>();
#else
    return makeAbsentApplicationLocator();
#endif
}

bool isPlainApplicationIdentifier(const QString& identifier) {
    if (identifier.isEmpty() || identifier.size() > 255 || identifier.startsWith(u'-')) {
        return false;
    }
    for (const QChar c : identifier) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                           (u >= u'0' && u <= u'9') || u == u'-' || u == u'.';
        if (!plain) {
            return false;
        }
    }
    return true;
}

}  // namespace korvane

#include "editors/CapturePlan.h"

#include <QSet>

#include "platform/UnicodeText.h"

namespace korvane {

QStringList CapturePlan::resolvedIDs() const {
    QStringList ids;
    ids.reserve(matches.size());
    for (const CaptureMatch& match : matches) {
        if (match.resolvedID.has_value()) {
            ids.append(*match.resolvedID);
        }
    }
    return ids;
}

bool CapturePlan::isReady() const {
    if (matches.isEmpty()) {
        return false;
    }
    QSet<QString> distinct;
    distinct.reserve(matches.size());
    for (const CaptureMatch& match : matches) {
        if (!match.resolvedID.has_value()) {
            return false;
        }
        distinct.insert(nfc(*match.resolvedID));
    }
    return distinct.size() == matches.size();
}

}  // namespace korvane

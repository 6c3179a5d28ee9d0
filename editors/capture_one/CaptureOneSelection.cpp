#include <QHash>
#include <QSet>

#include "editors/capture_one/CaptureOneBridge.h"
#include "editors/capture_one/CaptureOneScripts.h"
#include "platform/UnicodeText.h"
#include "records/AppFailure.h"
#include "records/Localization.h"

namespace korvane {

namespace {

// Ids are compared as the data model compares texts: by their composed forms.
QSet<QString> idSet(const QStringList& ids) {
    QSet<QString> set;
    set.reserve(ids.size());
    for (const QString& id : ids) {
        set.insert(nfc(id));
    }
    return set;
}

QStringList variantIDs(const CaptureSnapshot& snapshot) {
    QStringList ids;
    ids.reserve(snapshot.variants.size());
    for (const CaptureVariant& variant : snapshot.variants) {
        ids.append(variant.id);
    }
    return ids;
}

// What the selection relies on: the same document, collection and variants in the same order,
// and the same selected photos in any order. Version and names may differ.
bool showsTheSame(const CaptureSnapshot& fresh, const CaptureSnapshot& planned) {
    return textEquals(fresh.documentID, planned.documentID) &&
           textEquals(fresh.collectionID, planned.collectionID) &&
           fresh.variants == planned.variants &&
           idSet(fresh.selectedIDs) == idSet(planned.selectedIDs);
}

}  // namespace

QList<int> CaptureOneBridge::variantIndices(const QStringList& requestedIDs,
                                            const QStringList& currentIDs) {
    const QString changed =
        localized("Capture Oneの写真一覧が変化しました。もう一度確認してください。");
    QHash<QString, int> places;
    places.reserve(currentIDs.size());
    for (int index = 0; index < currentIDs.size(); ++index) {
        if (places.contains(nfc(currentIDs.at(index)))) {
            throw AppFailure(changed);
        }
        places.insert(nfc(currentIDs.at(index)), index + 1);
    }
    if (idSet(requestedIDs).size() != requestedIDs.size()) {
        throw AppFailure(changed);
    }
    QList<int> indices;
    indices.reserve(requestedIDs.size());
    for (const QString& id : requestedIDs) {
        const auto place = places.constFind(nfc(id));
        if (place == places.constEnd()) {
            throw AppFailure(localized("対象をもう一度確認してください。"));
        }
        indices.append(*place);
    }
    return indices;
}

void CaptureOneBridge::selectVariants(const CapturePlan& plan) const {
    if (!plan.isReady()) {
        throw AppFailure(localized("選択できない名前があります。対象を確認してください。"));
    }
    const CaptureSnapshot fresh = readSnapshot();
    if (!showsTheSame(fresh, plan.snapshot)) {
        throw AppFailure(
            localized("Capture Oneの表示範囲・写真・選択が変わりました。選択を変更せずに止めました。もう一度実行してください。"));
    }
    const QStringList requestedIDs = plan.resolvedIDs();
    const QStringList currentIDs = variantIDs(fresh);
    const QList<int> indices = variantIndices(requestedIDs, currentIDs);
    const QStringList selected = stringList(
        runScript(CaptureOneScripts::selection(fresh.documentID, fresh.collectionID, requestedIDs,
                                               fresh.selectedIDs, currentIDs, indices)));
    // Counted as well as compared as sets, so that a photo reported twice is not taken for
    // another one.
    if (selected.size() != requestedIDs.size() || idSet(selected) != idSet(requestedIDs)) {
        throw AppFailure(localized("選択結果を確認できません。Capture Oneで確認してください。"));
    }
}

}  // namespace korvane

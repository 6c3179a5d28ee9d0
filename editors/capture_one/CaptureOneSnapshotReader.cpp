#include <QHash>
#include <QSet>

#include "editors/capture_one/CaptureOneBridge.h"
#include "editors/capture_one/CaptureOneScripts.h"
#include "names/NameEngine.h"
#include "platform/UnicodeText.h"
#include "records/AppFailure.h"
#include "records/Localization.h"

namespace korvane {

namespace {

constexpr int answerItems = 10;

[[noreturn]] void variantsChanged() {
    throw AppFailure(localized("Capture Oneの写真一覧が変化しました。もう一度確認してください。"));
}

// The ids of every variant whose name, normalised with its letter case kept, is shared with
// another variant: those need the parent image to tell them apart.
QStringList idsOfRepeatedNames(const QList<CaptureVariant>& variants) {
    QList<QString> keys;
    QHash<QString, QList<qsizetype>> groups;
    for (qsizetype index = 0; index < variants.size(); ++index) {
        const QString key = normalizeName(variants.at(index).name);
        auto group = groups.find(key);
        if (group == groups.end()) {
            keys.append(key);
            group = groups.insert(key, {});
        }
        group->append(index);
    }
    QStringList ids;
    for (const QString& key : keys) {
        const QList<qsizetype>& group = groups.value(key);
        if (group.size() < 2) {
            continue;
        }
        for (qsizetype index : group) {
            ids.append(variants.at(index).id);
        }
    }
    return ids;
}

}  // namespace

CaptureSnapshot CaptureOneBridge::readSnapshot() const {
    const ScriptValue answer = runScript(CaptureOneScripts::snapshot());
    bool wellFormed = answer.numberOfItems() == answerItems;
    QStringList heads;
    for (int index = 1; wellFormed && index <= 5; ++index) {
        const std::optional<QString> text = answer.item(index).stringValue();
        wellFormed = text.has_value();
        heads.append(text.value_or(QString()));
    }
    if (!wellFormed) {
        throw AppFailure(localized(
            "このCapture Oneの応答形式を確認できません。リストをコピーして利用できます。"));
    }
    const QStringList ids = stringList(answer.item(6));
    const QStringList names = stringList(answer.item(7));
    const ScriptValue visible = answer.item(8);
    const ScriptValue positions = answer.item(9);
    if (names.size() != ids.size() || visible.isAbsent() || visible.numberOfItems() != ids.size() ||
        positions.isAbsent() || positions.numberOfItems() != ids.size()) {
        variantsChanged();
    }
    QSet<QString> distinct;
    for (const QString& id : ids) {
        distinct.insert(nfc(id));
    }
    if (distinct.size() != ids.size()) {
        variantsChanged();
    }

    CaptureSnapshot snapshot;
    snapshot.version = heads.at(0);
    snapshot.documentID = heads.at(1);
    snapshot.documentName = heads.at(2);
    snapshot.collectionID = heads.at(3);
    snapshot.collectionName = heads.at(4);
    for (int index = 0; index < ids.size(); ++index) {
        CaptureVariant variant;
        variant.id = ids.at(index);
        variant.name = names.at(index);
        variant.visible = visible.item(index + 1).booleanValue();
        variant.position = positions.item(index + 1).int32Value();
        snapshot.variants.append(variant);
    }

    const QStringList repeated = idsOfRepeatedNames(snapshot.variants);
    if (!repeated.isEmpty()) {
        const QStringList paths = stringList(runScript(
            CaptureOneScripts::parentImage(snapshot.documentID, snapshot.collectionID, repeated)));
        if (paths.size() != repeated.size()) {
            throw AppFailure(localized("同名の写真の照合を完了できません。"));
        }
        QHash<QString, QString> pathByID;
        for (qsizetype index = 0; index < repeated.size(); ++index) {
            pathByID.insert(repeated.at(index), paths.at(index));
        }
        for (CaptureVariant& variant : snapshot.variants) {
            const auto path = pathByID.constFind(variant.id);
            if (path != pathByID.constEnd()) {
                variant.imagePath = *path;
            }
        }
    }
    snapshot.selectedIDs = stringList(answer.item(10));
    return snapshot;
}

}  // namespace korvane

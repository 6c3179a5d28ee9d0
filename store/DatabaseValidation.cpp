#include <QSet>

#include "names/NameEngine.h"
#include "names/NamingFormats.h"
#include "platform/UnicodeText.h"
#include "records/AppFailure.h"
#include "records/Localization.h"
#include "store/Database.h"
#include "store/Repository.h"

namespace korvane {

namespace {

constexpr qsizetype nameByteLimit = 1024;
constexpr qsizetype noteByteLimit = 1'000'000;
constexpr qsizetype labelByteLimit = 4096;

template <typename Record>
bool idsAreUnique(const QList<Record>& records) {
    QSet<QUuid> ids;
    ids.reserve(records.size());
    for (const Record& record : records) {
        ids.insert(record.id);
    }
    return ids.size() == records.size();
}

[[noreturn]] void failNamesOrHistory() {
    throw AppFailure(localized("保存データの名前や履歴を確認できません。"));
}

bool historyItemIsValid(const ListHistory& item) {
    if (utf8Length(item.kind) > nameByteLimit || utf8Length(item.note) > noteByteLimit) {
        return false;
    }
    for (const QString& name : item.names) {
        if (!isStorableName(name)) {
            return false;
        }
    }
    return true;
}

void validateList(const PhotoList& list) {
    if (utf8Length(list.title) > nameByteLimit) {
        failNamesOrHistory();
    }
    for (const ListHistory& item : list.history) {
        if (!historyItemIsValid(item)) {
            failNamesOrHistory();
        }
    }
    for (const SelectionSource& source : list.sources) {
        if (utf8Length(source.label) > labelByteLimit) {
            failNamesOrHistory();
        }
    }
    validateNamingFormats(list.rule);
    if (!idsAreUnique(list.entries) || !idsAreUnique(list.sources) || !idsAreUnique(list.history)) {
        throw AppFailure(localized("リスト内の保存データにIDの重複があります。"));
    }
    QSet<QUuid> sourceIDs;
    sourceIDs.reserve(list.sources.size());
    for (const SelectionSource& source : list.sources) {
        sourceIDs.insert(source.id);
    }
    for (const NameEntry& entry : list.entries) {
        if (!sourceIDs.contains(entry.sourceID) || !isStorableName(entry.name)) {
            throw AppFailure(localized("保存したファイル名や取り込み元を確認できません。"));
        }
    }
    for (const SelectionSource& source : list.sources) {
        if (source.storedFile) {
            Repository::validateStoredName(*source.storedFile);
        }
    }
}

}  // namespace

Database Database::validated() const {
    return validated([](const PhotoList&) { return false; });
}

Database Database::validated(const std::function<bool(const PhotoList&)>& knownValid) const {
    if (schema != 1) {
        throw AppFailure(
            localized("この保存データの形式には対応していません。元のファイルは保持しています。"));
    }
    if (!idsAreUnique(lists) || !idsAreUnique(clients)) {
        throw AppFailure(localized("保存データにIDの重複があります。"));
    }
    if (captureMarking) {
        captureMarking->validate();
    }
    if (captureMarkUndo) {
        captureMarkUndo->validate();
    }
    if (lightroomMarking) {
        lightroomMarking->validate();
    }
    if (lightroomUndo) {
        lightroomUndo->validate();
    }
    if (defaultNamingRule) {
        validateNamingFormats(*defaultNamingRule);
    }
    if (lightroomMarking && lightroomMarking->color &&
        (*lightroomMarking->color == CaptureColor::orange ||
         *lightroomMarking->color == CaptureColor::pink)) {
        throw AppFailure(localized("Lightroom Classicではこの色を使えません。"));
    }
    for (const Client& client : clients) {
        if (utf8Length(client.name) > nameByteLimit) {
            throw AppFailure(localized("クライアント名が長すぎます。"));
        }
        validateNamingFormats(client.rule);
    }
    for (const PhotoList& list : lists) {
        if (!knownValid(list)) {
            validateList(list);
        }
    }
    return *this;
}

}  // namespace korvane

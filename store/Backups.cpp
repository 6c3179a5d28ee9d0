#include <QSet>
#include <QUuid>

#include "platform/Clock.h"
#include "records/AppFailure.h"
#include "records/JsonCoding.h"
#include "records/Localization.h"
#include "store/BackupEnvelope.h"
#include "store/Repository.h"
#include "store/StoreFiles.h"

namespace korvane {

namespace {

constexpr qint64 backupByteLimit = 500'000'000;
constexpr qint64 attachmentsTotalLimit = 350'000'000;
constexpr qsizetype attachmentCountLimit = 10'000;

// Stored names in the order the sources hold them: list by list, source by source.
QStringList storedFileNames(const Database& database) {
    QStringList names;
    QSet<QString> seen;
    for (const PhotoList& list : database.lists) {
        for (const SelectionSource& source : list.sources) {
            if (source.storedFile && !seen.contains(*source.storedFile)) {
                seen.insert(*source.storedFile);
                names.append(*source.storedFile);
            }
        }
    }
    return names;
}

// The extension of an old stored name, which storeAttachment shortens again by its own rule.
QString extensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

}  // namespace

QByteArray Repository::exportBackup(const Database& database) const {
    BackupEnvelope envelope;
    qint64 total = 0;
    for (const QString& name : storedFileNames(database)) {
        const QString path = attachmentURL(name);
        const QByteArray bytes = storefiles::readNoFollow(path, attachmentByteLimit);
        if (total + bytes.size() > attachmentsTotalLimit) {
            throw AppFailure(
                localized("バックアップが350MBを超えます。取り込んだファイルを整理してください。"));
        }
        total += bytes.size();
        envelope.attachments.insert(name, bytes);
    }
    envelope.format = QString::fromLatin1(BackupEnvelope::formatName);
    envelope.version = BackupEnvelope::currentVersion;
    envelope.createdAt = currentTimeInWholeSeconds();
    envelope.database = database;
    const QByteArray encoded = makeEncoder().encode(envelope.toJson());
    if (encoded.size() > backupByteLimit) {
        throw AppFailure(
            localized("復元できる上限を超えるため、このバックアップを書き出せません。"));
    }
    return encoded;
}

BackupEnvelope Repository::readBackup(const QByteArray& backup) {
    if (backup.size() > backupByteLimit) {
        throw AppFailure(localized("バックアップが大きすぎます。"));
    }
    BackupEnvelope envelope = BackupEnvelope::fromJson(decode(backup));
    if (envelope.format != QLatin1StringView(BackupEnvelope::formatName) ||
        envelope.version != BackupEnvelope::currentVersion) {
        throw AppFailure(localized("対応していないバックアップです。"));
    }
    envelope.database = envelope.database.validated();
    if (makeEncoder().encode(envelope.database.toJson()).size() > databaseByteLimit ||
        envelope.attachments.size() > attachmentCountLimit) {
        throw AppFailure(localized("復元するデータが上限を超えています。"));
    }
    const QStringList referenced = storedFileNames(envelope.database);
    const QSet<QString> referencedSet(referenced.begin(), referenced.end());
    const QList<QString> carried = envelope.attachments.keys();
    if (referencedSet != QSet<QString>(carried.begin(), carried.end())) {
        throw AppFailure(localized("取り込んだファイルが欠けているため復元を中止しました。"));
    }
    qint64 total = 0;
    for (auto file = envelope.attachments.begin(); file != envelope.attachments.end(); ++file) {
        validateStoredName(file.key());
        total += file.value().size();
        if (file.value().size() > attachmentByteLimit || total > attachmentsTotalLimit) {
            throw AppFailure(localized("バックアップ内のファイルが上限を超えています。"));
        }
    }
    return envelope;
}

Database Repository::restoreBackup(const QByteArray& backup, const Database& current) {
    const BackupEnvelope envelope = readBackup(backup);
    Database restored = envelope.database;
    const QStringList referenced = storedFileNames(restored);

    // From here on the store changes; the copies always get fresh names, so nothing that is
    // already stored is overwritten.
    QHash<QString, QString> renamed;
    for (const QString& name : referenced) {
        validateStoredName(name);
        renamed.insert(name, storeAttachment(envelope.attachments.value(name), extensionOf(name)));
    }
    for (PhotoList& list : restored.lists) {
        for (SelectionSource& source : list.sources) {
            if (source.storedFile) {
                source.storedFile = renamed.value(*source.storedFile);
            }
        }
    }
    const QByteArray before = exportBackup(current);
    writeAtomically(m_root + QStringLiteral("/before-restore-") +
                        json::uuidText(QUuid::createUuid()) + QStringLiteral(".vastrelbackup"),
                    before);
    if (m_loadFailed) {
        // The file the load could not read is not this process's to compare against; kept
        // aside, it is replaced, and "lists.previous.json" stays as it was.
        const QByteArray encoded = encodedForSaving(restored);
        keepUnreadableCopy();
        writeDatabaseFile(encoded);
        m_loadFailed = false;
    } else {
        save(restored);
    }
    return restored;
}

}  // namespace korvane

#pragma once

#include <optional>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include "platform/AtomicWriter.h"
#include "store/BackupEnvelope.h"
#include "store/Database.h"
#include "store/EncodedLists.h"

namespace korvane {

// The owner of the store folder: "lists.json" with the whole database, its previous generation
// "lists.previous.json", the copies kept by recoveries and backup restores, and the "Sources"
// folder of stored copies of imported files.
//
// A save never overwrites a "lists.json" that this process has not itself read or written (the
// bytes are compared with `lastSaved`), always keeps the generation it replaces, and writes
// every file atomically. Nothing here deletes, moves or renames a file of the store folder,
// with one exception: a load first removes the temporary files that an interrupted atomic write
// of "lists.json" or "lists.previous.json" left behind. Used on the main thread only.
//
// A save costs what changed: the bytes of each list are kept from the last load or save, so
// only the lists that changed are encoded and checked again, and the document is joined from
// the rest.
class Repository {
public:
    // Sets up the store folder (by default "VastrelStore" in the user's data folder) and its
    // "Sources" folder; refuses folders that are links. `operations` is the system-call seam of
    // every write; tests pass their own to make one step fail.
    explicit Repository(const std::optional<QString>& root = std::nullopt,
                        FileOperations* operations = nullptr);

    const QString& root() const { return m_root; }
    const QString& databaseURL() const { return m_databaseURL; }
    const std::optional<QByteArray>& lastSaved() const { return m_lastSaved; }

    // Reads "lists.json", or saves and returns the default database on a first start. Before
    // anything is read or written, removes the left-over temporary files of the two documents.
    Database load();
    // Validates and writes the database, keeping the file it replaces as "lists.previous.json".
    void save(const Database& database);
    // Puts "lists.previous.json" back in place, keeping a copy of the current "lists.json".
    Database restorePrevious();

    // Stores a copy of an imported file in "Sources" under a fresh name and gives that name.
    QString storeAttachment(const QByteArray& bytes, const QString& extension);
    // The path of a stored file; the only way a stored name becomes a location.
    QString attachmentURL(const QString& storedName) const;

    // The bytes of a backup file of the database with every stored file its sources refer to.
    QByteArray exportBackup(const Database& database) const;
    // Checks a backup whole, stores its files under new names, keeps a backup of `current` and
    // saves the restored database, which it returns. After a failed load the unreadable
    // "lists.json" is first kept under a new name, so a backup can always bring the store back.
    Database restoreBackup(const QByteArray& backup, const Database& current);
    // Every check of a restore, with nothing written: the envelope with its validated database,
    // or the failure the restore would stop with.
    static BackupEnvelope readBackup(const QByteArray& backup);

    // The store's JSON form (indented, keys sorted, whole-second UTC dates, Base64 bytes) and
    // its reading, shared by the database and the backups.
    struct Encoder {
        QByteArray encode(const QJsonObject& document) const;
    };
    static Encoder makeEncoder() { return {}; }
    static QJsonObject decode(const QByteArray& bytes);

    // Throws AppFailure unless the name can be the name of a file straight inside "Sources".
    static void validateStoredName(const QString& name);

    static constexpr qint64 databaseByteLimit = 64'000'000;
    static constexpr qint64 attachmentByteLimit = 150'000'000;

private:
    QString sourcesFolder() const;
    QString previousURL() const;
    void writeAtomically(const QString& path, const QByteArray& bytes) const;
    Database decodeDatabase(const QByteArray& bytes) const;
    // The bytes a save writes: validated, encoded, within the size limit.
    QByteArray encodedForSaving(const Database& database);
    // Keeps the current "lists.json" under a fresh "unreadable-" name, when there is one.
    void keepUnreadableCopy();
    void writeDatabaseFile(const QByteArray& bytes);

    QString m_root;
    QString m_databaseURL;
    std::optional<QByteArray> m_lastSaved;
    // The encoded bytes of the lists of the database last loaded, saved or restored.
    EncodedLists m_encodedLists;
    // What each save reads back of "lists.json" before replacing it: kept from save to save, so
    // that a large store is read into memory already in place.
    QByteArray m_currentFileBuffer;
    // The last load threw, and nothing has been put in place of what it could not read.
    bool m_loadFailed = false;
    FileOperations* m_operations;
};

}  // namespace korvane

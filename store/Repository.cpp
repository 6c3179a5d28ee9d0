#include "store/Repository.h"

#include <cerrno>

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>

#include "files/BoundedFiles.h"
#include "platform/SystemError.h"
#include "platform/UnicodeText.h"
#include "records/AppFailure.h"
#include "records/JsonCoding.h"
#include "records/Localization.h"
#include "store/StoreFiles.h"
#include "store/StoreLocation.h"

namespace korvane {

namespace {

void checkStoreFolder(const QString& path) {
    ImportService::checkFolder(QUrl::fromLocalFile(path));
}

void makeFolder(const QString& path) {
    errno = 0;
    if (!QDir().mkpath(path)) {
        throw SystemError(errno != 0 ? errno : EACCES, QFileInfo(path).fileName());
    }
}

[[noreturn]] void failExternalChange() {
    throw AppFailure(localized(
        "保存ファイルが外部で変更されました。上書きせずに停止しました。アプリを再起動して確認してください。"));
}

QString upperUuidText() {
    return json::uuidText(QUuid::createUuid());
}

// The stored form of an extension: lower-cased letters and numbers only, at most twelve.
QString storedExtension(const QString& extension) {
    QString kept;
    int count = 0;
    for (const char32_t scalar : lowercasedRoot(extension).toUcs4()) {
        if (count == 12) {
            break;
        }
        if (QChar::isLetterOrNumber(scalar)) {
            kept.append(QString::fromUcs4(&scalar, 1));
            ++count;
        }
    }
    return kept.isEmpty() ? QStringLiteral("bin") : kept;
}

}  // namespace

QByteArray Repository::Encoder::encode(const QJsonObject& document) const {
    return json::encodeDocument(document);
}

QJsonObject Repository::decode(const QByteArray& bytes) {
    return json::decodeDocument(bytes);
}

Repository::Repository(const std::optional<QString>& root, FileOperations* operations)
    : m_operations(operations != nullptr ? operations : &systemFileOperations()) {
    const std::optional<QString> folder = root ? QDir::cleanPath(*root) : defaultStoreRoot();
    if (!folder) {
        throw SystemError(ENOENT, QStringLiteral("GenericDataLocation"));
    }
    m_root = *folder;
    m_databaseURL = m_root + QStringLiteral("/lists.json");
    makeFolder(m_root);
    checkStoreFolder(m_root);
    makeFolder(sourcesFolder());
    checkStoreFolder(sourcesFolder());
}

QString Repository::sourcesFolder() const {
    return m_root + QStringLiteral("/Sources");
}

QString Repository::previousURL() const {
    return m_root + QStringLiteral("/lists.previous.json");
}

void Repository::writeAtomically(const QString& path, const QByteArray& bytes) const {
    if (const auto failure = writeFileAtomically(path, bytes, *m_operations)) {
        throw SystemError(failure->errorNumber, QFileInfo(path).fileName());
    }
}

Database Repository::decodeDatabase(const QByteArray& bytes) const {
    return Database::fromJson(decode(bytes)).validated();
}

Database Repository::load() {
    storefiles::removeLeftOverTemporaryFiles(
        m_root, {QStringLiteral("lists.json"), QStringLiteral("lists.previous.json")});
    m_loadFailed = true;
    if (!storefiles::entryExists(m_databaseURL)) {
        // Without "lists.json" but with a previous generation this is a lost file, not a
        // first start: saving a default here would push the only good copy out at the next save.
        if (storefiles::entryExists(previousURL())) {
            throw AppFailure(localized(
                "保存データ（lists.json）が見つかりません。設定の「前回の保存から復元」で戻せます。"));
        }
        const Database database = Database::init();
        save(database);
        m_loadFailed = false;
        return database;
    }
    const QByteArray bytes = storefiles::readNoFollow(m_databaseURL, databaseByteLimit);
    const Database database = decodeDatabase(bytes);
    // Encoded now, so that the first save after a start already finds every list it keeps.
    const QByteArray encoded = m_encodedLists.encode(database);
    if (encoded == bytes) {
        // The usual case, a file this program wrote: one copy of it is kept, and the memory
        // of the other takes the next document.
        m_lastSaved = encoded;
        m_encodedLists.recycle(bytes);
    } else {
        m_lastSaved = bytes;
    }
    m_loadFailed = false;
    return database;
}

QByteArray Repository::encodedForSaving(const Database& database) {
    // A list exactly equal to one of the database last loaded or saved passed the checks of
    // one list then and passes them again, so only the changed lists are checked; the failure
    // that comes first is still the one a check of everything would find first.
    database.validated([this](const PhotoList& list) { return m_encodedLists.holds(list); });
    QByteArray encoded = m_encodedLists.encode(database);
    if (encoded.size() > databaseByteLimit) {
        throw AppFailure(localized(
            "保存データが64MBを超えるため、今回の変更は保存しませんでした。バックアップを残して保存データを確認してください。"));
    }
    return encoded;
}

void Repository::save(const Database& database) {
    const QByteArray encoded = encodedForSaving(database);
    if (storefiles::entryExists(m_databaseURL)) {
        storefiles::readNoFollowInto(m_databaseURL, databaseByteLimit, m_currentFileBuffer);
        const QByteArray& current = m_currentFileBuffer;
        if (!m_lastSaved || current != *m_lastSaved) {
            failExternalChange();
        }
        // Decoding and validating these bytes once more could only succeed: they equal
        // `lastSaved`, and only validated bytes become `lastSaved` (read and validated by a load
        // or a restore, or encoded by a save from a validated database, which always reads back
        // as valid). So that outcome is remembered, not computed again.
        writeAtomically(previousURL(), current);
    } else if (!m_lastSaved && storefiles::entryExists(previousURL())) {
        // The load refused a store whose "lists.json" is gone; only restorePrevious may write.
        failExternalChange();
    }
    writeDatabaseFile(encoded);
}

void Repository::writeDatabaseFile(const QByteArray& bytes) {
    if (const auto failure = writeFileAtomically(m_databaseURL, bytes, *m_operations)) {
        // Only a failed flush of the folder comes after the rename: "lists.json" then holds the
        // new bytes, and the next save has to compare against what is really there, or it
        // would take its own write for an outside change and refuse every save from then on.
        if (failure->targetReplaced()) {
            m_lastSaved = bytes;
        }
        throw SystemError(failure->errorNumber, QFileInfo(m_databaseURL).fileName());
    }
    m_lastSaved = bytes;
}

Database Repository::restorePrevious() {
    const QByteArray bytes = storefiles::readNoFollow(previousURL(), databaseByteLimit);
    const Database database = decodeDatabase(bytes);
    m_encodedLists.encode(database);
    keepUnreadableCopy();
    writeDatabaseFile(bytes);
    m_loadFailed = false;
    return database;
}

void Repository::keepUnreadableCopy() {
    if (storefiles::entryExists(m_databaseURL)) {
        storefiles::copyEntryWithoutFollowing(
            m_databaseURL,
            m_root + QStringLiteral("/unreadable-") + upperUuidText() + QStringLiteral(".json"));
    }
}

QString Repository::storeAttachment(const QByteArray& bytes, const QString& extension) {
    if (bytes.size() > attachmentByteLimit) {
        throw AppFailure(localized("1ファイルは150MB以内で指定してください。"));
    }
    const QString name = upperUuidText() + QLatin1Char('.') + storedExtension(extension);
    writeAtomically(attachmentURL(name), bytes);
    return name;
}

QString Repository::attachmentURL(const QString& storedName) const {
    checkStoreFolder(m_root);
    checkStoreFolder(sourcesFolder());
    validateStoredName(storedName);
    const QString path = sourcesFolder() + QLatin1Char('/') + storedName;
    const QString sources = storefiles::resolvedPath(sourcesFolder());
    // A name with nothing behind it lies in "Sources" itself; an entry that is a link must lead
    // to a file there, not out of the folder.
    QString parent = sources;
    if (storefiles::isLink(path)) {
        const QString target = storefiles::resolvedPath(path);
        parent = target.isEmpty() ? QString() : QFileInfo(target).path();
    }
    if (sources.isEmpty() || parent != sources) {
        throw AppFailure(localized("ファイルの参照先を確認できません。"));
    }
    return path;
}

void Repository::validateStoredName(const QString& name) {
    const qsizetype length = graphemeCount(name);
    if (length == 0 || length > 139 || name == QStringLiteral(".") ||
        name == QStringLiteral("..") || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('.')) ||
        containsControlCharacter(name)) {
        throw AppFailure(localized("保存ファイルの参照先が不正です。"));
    }
}

}  // namespace korvane

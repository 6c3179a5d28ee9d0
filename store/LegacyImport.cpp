#include "store/LegacyImport.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>

#include "files/BoundedFiles.h"
#include "names/NameEngine.h"
#include "platform/Clock.h"
#include "platform/UnicodeText.h"
#include "records/AppFailure.h"
#include "records/JsonCoding.h"
#include "records/Localization.h"
#include "store/Repository.h"
#include "store/StoreFiles.h"

namespace korvane {

namespace {

constexpr qint64 dataFileLimit = 64'000'000;
constexpr qint64 sourceFileLimit = 150'000'000;
constexpr qint64 copiedTotalLimit = 350'000'000;

// The former file is untyped: each reader gives nothing for a missing or mistyped value, and
// the caller decides between a default and a failure.
std::optional<QString> textAt(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<bool> boolAt(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    return value.isBool() ? std::optional<bool>(value.toBool()) : std::nullopt;
}

// Numbers are read as the store reads its own, so a whole number keeps every digit a stored page
// can hold, and a value the store would refuse is taken as mistyped here.
template <typename Read>
auto storedNumberAt(const QJsonObject& object, QLatin1StringView key, Read read)
    -> std::optional<decltype(read(QJsonValue()))> {
    const QJsonValue value = object.value(key);
    if (!value.isDouble()) {
        return std::nullopt;
    }
    try {
        return read(value);
    } catch (const JsonDecodingError&) {
        return std::nullopt;
    }
}

std::optional<qint64> wholeNumberAt(const QJsonObject& object, QLatin1StringView key) {
    return storedNumberAt(object, key, json::readInteger);
}

// A confidence has to be a finite 32-bit float to be stored at all; one that overflows counts as
// absent rather than failing the final save.
std::optional<float> confidenceAt(const QJsonObject& object, QLatin1StringView key) {
    return storedNumberAt(object, key, json::readFloat);
}

std::optional<QJsonValue> valueAt(const QJsonObject& object, QLatin1StringView key) {
    return object.contains(key) ? std::optional<QJsonValue>(object.value(key)) : std::nullopt;
}

bool isArrayOfObjects(const QJsonValue& value) {
    if (!value.isArray()) {
        return false;
    }
    const QJsonArray array = value.toArray();
    for (const QJsonValue& element : array) {
        if (!element.isObject()) {
            return false;
        }
    }
    return true;
}

// Where a mixed array counts as missing.
QJsonArray objectsOrEmpty(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    return isArrayOfObjects(value) ? value.toArray() : QJsonArray();
}

ReturnFormat legacyReturnFormat(const QJsonObject& object) {
    const std::optional<QString> text = textAt(object, QLatin1StringView("returnFormat"));
    const std::optional<ReturnFormat> format = text ? returnFormatFromText(*text) : std::nullopt;
    return format.value_or(ReturnFormat::jpeg);
}

// Former ids are compared as texts are everywhere in the data: by canonical equivalence.
QString idKey(const QString& id) {
    return nfc(id);
}

QString pathExtension(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

class LegacyImporter {
public:
    LegacyImporter(const QUrl& folder, Repository& repository, const Database& database)
        : m_folder(folder), m_repository(repository), m_database(database) {}

    LegacyImportResult run() {
        ImportService::checkFolder(m_folder);
        const QString folderPath = m_folder.toLocalFile();
        const QByteArray bytes = storefiles::readNoFollow(
            folderPath + QStringLiteral("/案件と設定.json"), dataFileLimit);
        const QJsonDocument document = json::parseDocument(bytes);
        const QJsonObject top = document.object();
        const QJsonValue schema = top.value(QLatin1StringView("schema"));
        if (!document.isObject() || !schema.isDouble() || schema.toDouble() != 1.0 ||
            !isArrayOfObjects(top.value(QLatin1StringView("projects"))) ||
            !isArrayOfObjects(top.value(QLatin1StringView("clients")))) {
            throw AppFailure(localized(
                "以前のZorekのデータフォルダを選んでください。「案件と設定.json」が必要です。"));
        }
        m_resolvedFolder = storefiles::resolvedPath(folderPath);
        for (const QJsonValue& client : top.value(QLatin1StringView("clients")).toArray()) {
            readClient(client.toObject());
        }
        for (const QJsonValue& project : top.value(QLatin1StringView("projects")).toArray()) {
            readProject(project.toObject());
        }
        return m_result;
    }

private:
    void readClient(const QJsonObject& former) {
        const std::optional<QString> id = textAt(former, QLatin1StringView("id"));
        const std::optional<QString> name = textAt(former, QLatin1StringView("name"));
        if (!id || !name) {
            throw AppFailure(localized("クライアントデータを確認できません。"));
        }
        const NamingRule rule = legacyNamingRule(valueAt(former, QLatin1StringView("rules")));
        for (const Client& existing : m_database.clients) {
            if (textEquals(existing.name, *name) && existing.rule == rule) {
                m_clientIDs.insert(idKey(*id), existing.id);
                return;
            }
        }
        Client client;
        client.name = *name;
        client.rule = rule;
        client.returnFormat = legacyReturnFormat(former);
        m_result.clients.append(client);
        m_clientIDs.insert(idKey(*id), client.id);
    }

    void readProject(const QJsonObject& former) {
        const std::optional<QString> id = textAt(former, QLatin1StringView("id"));
        const std::optional<QString> title = textAt(former, QLatin1StringView("title"));
        if (former.isEmpty() || !id || !title ||
            !isArrayOfObjects(former.value(QLatin1StringView("entries"))) ||
            !isArrayOfObjects(former.value(QLatin1StringView("sources")))) {
            throw AppFailure(
                localized("リストのデータを確認できません。途中のデータは取り込みません。"));
        }
        for (const PhotoList& existing : m_database.lists) {
            if (existing.legacyID && textEquals(*existing.legacyID, *id)) {
                return;
            }
        }
        PhotoList list;
        list.title = *title;
        if (const auto clientID = textAt(former, QLatin1StringView("clientId"))) {
            const auto mapped = m_clientIDs.constFind(idKey(*clientID));
            if (mapped != m_clientIDs.constEnd()) {
                list.clientID = mapped.value();
            }
        }
        list.clientName =
            textAt(former, QLatin1StringView("clientName")).value_or(localized("標準"));
        list.rule = legacyNamingRule(valueAt(former, QLatin1StringView("rules")));
        list.returnFormat = legacyReturnFormat(former);
        list.createdAt = legacyDate(valueAt(former, QLatin1StringView("createdAt")));
        list.updatedAt = legacyDate(valueAt(former, QLatin1StringView("updatedAt")));
        list.lastOpenedAt = legacyDate(valueAt(former, QLatin1StringView("lastOpenedAt")));
        list.archived = boolAt(former, QLatin1StringView("archived")).value_or(false);
        list.legacyID = *id;

        QHash<QString, QUuid> sourceIDs;
        for (const QJsonValue& source : former.value(QLatin1StringView("sources")).toArray()) {
            list.sources.append(readSource(source.toObject(), *title, sourceIDs));
        }
        for (const QJsonValue& entry : former.value(QLatin1StringView("entries")).toArray()) {
            list.entries.append(readEntry(entry.toObject(), sourceIDs));
        }
        for (const QJsonValue& item : objectsOrEmpty(former, QLatin1StringView("history"))) {
            list.history.append(readHistoryItem(item.toObject()));
        }
        m_result.lists.append(list);
    }

    SelectionSource readSource(const QJsonObject& former, const QString& title,
                               QHash<QString, QUuid>& sourceIDs) {
        const std::optional<QString> id = textAt(former, QLatin1StringView("id"));
        if (!id) {
            throw AppFailure(localized("取り込み元のデータにIDがありません。"));
        }
        SelectionSource source;
        source.id = QUuid::createUuid();
        source.importedAt = currentTimeInWholeSeconds();
        source.label =
            textAt(former, QLatin1StringView("label")).value_or(localized("以前の取り込み"));
        source.kind = textAt(former, QLatin1StringView("kind")).value_or(QStringLiteral("text"));
        QStringList texts;
        for (const QJsonValue& value : objectsOrEmpty(former, QLatin1StringView("records"))) {
            const QJsonObject record = value.toObject();
            const std::optional<QString> text = textAt(record, QLatin1StringView("text"));
            if (!text) {
                continue;
            }
            TextRecord kept;
            kept.text = *text;
            kept.page = wholeNumberAt(record, QLatin1StringView("page")).value_or(1);
            kept.ocr = boolAt(record, QLatin1StringView("ocr")).value_or(false);
            kept.authoritative = boolAt(record, QLatin1StringView("authoritative")).value_or(false);
            kept.confidence = confidenceAt(record, QLatin1StringView("confidence"));
            source.records.append(kept);
            texts.append(*text);
        }
        source.originalText = texts.join(QLatin1Char('\n'));
        sourceIDs.insert(idKey(*id), source.id);

        if (const auto storedPath = textAt(former, QLatin1StringView("storedPath"))) {
            copyStoredFile(*storedPath, title, source);
        }
        if (boolAt(former, QLatin1StringView("complete")) == std::optional<bool>(false)) {
            source.notices.append(localized(
                "以前の取り込みが途中でした。元のファイルで名前・枚数を確認してください。"));
        }
        return source;
    }

    void copyStoredFile(const QString& storedPath, const QString& title, SelectionSource& source) {
        // Links are resolved first, so a kept path can only lead to a file inside the chosen
        // folder; anything else is reported and left where it is.
        const QString resolved = storefiles::resolvedPath(storedPath);
        const bool inside = !resolved.isEmpty() && !m_resolvedFolder.isEmpty() &&
                            resolved.startsWith(m_resolvedFolder + QLatin1Char('/')) &&
                            storefiles::entryExists(resolved);
        if (!inside) {
            source.notices.append(localized(
                "以前取り込んだファイルをコピーできませんでした。保存した名前・本文は保持しています。"));
            m_result.warnings.append(
                localized("{0}：取り込み元のファイルを確認してください。", title));
            return;
        }
        const QByteArray bytes = storefiles::readNoFollow(resolved, sourceFileLimit);
        if (m_copiedTotal + bytes.size() > copiedTotalLimit) {
            throw AppFailure(localized("移行する元ファイルの合計が350MBを超えています。"));
        }
        m_copiedTotal += bytes.size();
        source.storedFile = m_repository.storeAttachment(bytes, pathExtension(resolved));
    }

    NameEntry readEntry(const QJsonObject& former, const QHash<QString, QUuid>& sourceIDs) {
        const std::optional<QString> name = textAt(former, QLatin1StringView("name"));
        const std::optional<QString> sourceID = textAt(former, QLatin1StringView("sourceId"));
        const auto source = sourceID ? sourceIDs.constFind(idKey(*sourceID)) : sourceIDs.constEnd();
        if (former.isEmpty() || !name || !isStorableName(*name) || source == sourceIDs.constEnd()) {
            throw AppFailure(localized(
                "以前のファイル名や取り込み元が不完全です。元データは変更していません。"));
        }
        NameEntry entry;
        entry.id = QUuid::createUuid();
        entry.name = *name;
        entry.original = textAt(former, QLatin1StringView("original")).value_or(*name);
        entry.sourceID = source.value();
        entry.needsReview = boolAt(former, QLatin1StringView("needsReview")).value_or(false);
        entry.excluded = boolAt(former, QLatin1StringView("excluded")).value_or(false);
        entry.page = 1;
        return entry;
    }

    ListHistory readHistoryItem(const QJsonObject& former) {
        ListHistory item;
        item.id = QUuid::createUuid();
        item.at = legacyDate(valueAt(former, QLatin1StringView("at")));
        item.kind = textAt(former, QLatin1StringView("kind")).value_or(localized("以前の履歴"));
        const QJsonValue names = former.value(QLatin1StringView("names"));
        if (names.isArray()) {
            QStringList texts;
            bool allTexts = true;
            for (const QJsonValue& name : names.toArray()) {
                allTexts = allTexts && name.isString();
                texts.append(name.toString());
            }
            if (allTexts) {
                item.names = texts;
            }
        }
        item.note =
            localized("以前のZorekから読み込み。現在のCapture Oneとの照合結果ではありません。");
        return item;
    }

    QUrl m_folder;
    Repository& m_repository;
    const Database& m_database;
    QString m_resolvedFolder;
    QHash<QString, QUuid> m_clientIDs;
    qint64 m_copiedTotal = 0;
    LegacyImportResult m_result;
};

}  // namespace

NamingRule legacyNamingRule(const std::optional<QJsonValue>& rules) {
    NamingRule rule;
    if (!rules || !rules->isObject()) {
        return rule;
    }
    const QJsonObject object = rules->toObject();
    if (const auto profile = textAt(object, QLatin1StringView("profile"))) {
        rule.profile = *profile == QStringLiteral("extension")
                           ? NameProfile::extensionOnly
                           : nameProfileFromText(*profile).value_or(NameProfile::date);
    }
    const QJsonValue templates = object.value(QLatin1StringView("templates"));
    if (templates.isArray()) {
        QStringList texts;
        bool allTexts = true;
        for (const QJsonValue& text : templates.toArray()) {
            allTexts = allTexts && text.isString();
            texts.append(text.toString());
        }
        if (allTexts) {
            rule.templates = texts.join(QLatin1Char('\n'));
        }
    }
    rule.caseSensitive = boolAt(object, QLatin1StringView("caseSensitive")).value_or(true);
    return rule;
}

QDateTime legacyDate(const std::optional<QJsonValue>& value) {
    // Internet date-times, with or without a fraction of a second, in "Z" or an offset.
    static const QRegularExpression pattern(
        QStringLiteral("\\A(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d+))?"
                       "(?:(Z)|([+-])(\\d{2}):(\\d{2}))\\z"));
    if (value && value->isString()) {
        const QRegularExpressionMatch match = pattern.match(value->toString());
        if (match.hasMatch()) {
            const auto number = [&](int group) { return match.captured(group).toInt(); };
            const QDate date(number(1), number(2), number(3));
            const int milliseconds =
                match.hasCaptured(7)
                    ? match.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt()
                    : 0;
            const QTime time(number(4), number(5), number(6), milliseconds);
            int offset = 0;
            if (!match.hasCaptured(8)) {
                offset = (number(10) * 60 + number(11)) * 60;
                if (match.captured(9) == QStringLiteral("-")) {
                    offset = -offset;
                }
            }
            if (date.isValid() && time.isValid() && number(10) < 24 && number(11) < 60) {
                // An offset can carry the first or last day out of the years a stored date can
                // be written in; such a date would only make the final save fail.
                const QDateTime parsed = QDateTime(date, time, QTimeZone(offset)).toUTC();
                if (parsed.date().year() >= 1 && parsed.date().year() <= 9999) {
                    return parsed;
                }
            }
        }
    }
    return currentTimeInWholeSeconds();
}

LegacyImportResult importLegacyData(const QUrl& folder, Repository& repository,
                                    const Database& database) {
    return LegacyImporter(folder, repository, database).run();
}

}  // namespace korvane

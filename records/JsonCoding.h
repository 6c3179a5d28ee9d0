#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

// The one place that knows how stored records look in JSON. Every record reads and writes
// itself with these blocks, so the strictness below holds for the whole document:
//   - a required key that is missing, null or of the wrong JSON type fails the whole read;
//   - an optional key that is missing or null gives an absent value;
//   - keys a record does not know are ignored;
//   - UUIDs are 8-4-4-4-12 hexadecimal only (either case on reading, upper case on writing);
//   - dates are "yyyy-MM-ddTHH:mm:ssZ" on writing and, on reading, internet date-times in whole
//     seconds with "Z" or a ±HH:MM offset (no fraction, no bare date);
//   - bytes are padded standard Base64, refused at the first stray character;
//   - integers have no fraction; a float that is not finite cannot be written.
//
// Record convention (every record of records/ and of the layers above follows it):
//   static Record fromJson(const QJsonObject&);  // throws JsonDecodingError
//   QJsonObject toJson() const;                  // throws JsonEncodingError
// Enumerations stored as text have `QString textValue(E)` and `std::optional<E> xFromText(...)`.

namespace korvane {

// A document that cannot be read. Later layers catch it and show `description()` (already
// localised) inside their own message; `path()` names the value that failed, such as
// "lists[2].entries[0].page".
class JsonDecodingError : public std::runtime_error {
public:
    enum class Kind {
        notJson,       // the bytes are no JSON object
        missingValue,  // a required key is absent, or null
        wrongValue,    // wrong JSON type, unknown enumeration text, malformed UUID/date/Base64
    };

    JsonDecodingError(Kind kind, QString path = {}, qint64 offset = -1);

    Kind kind() const { return m_kind; }
    const QString& path() const { return m_path; }
    QString description() const;
    const char* what() const noexcept override { return m_what.c_str(); }

    // Readers of nested values name the enclosing key or index on the way out.
    void prependKey(const QString& key);
    void prependIndex(qsizetype index);

private:
    void refresh();

    Kind m_kind;
    QString m_path;
    qint64 m_offset;
    std::string m_what;
};

// A value that has no JSON form (a float that is not finite, a date outside years 1 to 9999 or
// not valid): the write fails instead of silently storing something unreadable.
class JsonEncodingError : public std::runtime_error {
public:
    JsonEncodingError();
    QString description() const;
};

namespace json {

// ---- Whole documents

// The store's encoder: indented, keys sorted (QJsonObject keeps them sorted).
QByteArray encodeDocument(const QJsonObject& object);
// The bytes must be one JSON object; anything else throws JsonDecodingError(notJson). A document
// nested more than 64 deep, or holding more than 2,000,000 arrays and objects or 16,000,000
// values, is refused the same way before it is parsed.
QJsonObject decodeDocument(const QByteArray& bytes);
// The same checks and parse for a document of any kind at the top.
QJsonDocument parseDocument(const QByteArray& bytes);

// ---- Text forms

QString uuidText(const QUuid& uuid);  // upper case, no braces
std::optional<QUuid> uuidFromText(const QString& text);
QString dateText(const QDateTime& date);  // UTC, whole seconds; throws JsonEncodingError
std::optional<QDateTime> dateFromText(const QString& text);  // the result is in UTC
std::optional<QByteArray> bytesFromBase64(const QString& text);

// ---- Readers of one value (they throw JsonDecodingError without a path; the keyed readers
// below add the key)

QString readString(const QJsonValue& value);
bool readBool(const QJsonValue& value);
qint64 readInteger(const QJsonValue& value);
float readFloat(const QJsonValue& value);
double readDouble(const QJsonValue& value);
QUuid readUuid(const QJsonValue& value);
QDateTime readDate(const QJsonValue& value);
QByteArray readBytes(const QJsonValue& value);
QJsonObject readObject(const QJsonValue& value);
QJsonArray readArray(const QJsonValue& value);

[[noreturn]] void failWrongValue();

template <typename Record>
Record readRecord(const QJsonValue& value) {
    return Record::fromJson(readObject(value));
}

// Enumerations stored as text: `fromText` gives the value or none for a text outside the set.
template <typename FromText>
auto readEnum(const QJsonValue& value, FromText fromText) {
    auto result = fromText(readString(value));
    if (!result) {
        failWrongValue();
    }
    return *result;
}

template <typename Read>
auto readList(const QJsonValue& value, Read read) {
    using Element = std::decay_t<decltype(read(QJsonValue()))>;
    const QJsonArray array = readArray(value);
    QList<Element> result;
    result.reserve(array.size());
    for (qsizetype index = 0; index < array.size(); ++index) {
        try {
            result.append(read(array.at(index)));
        } catch (JsonDecodingError& error) {
            error.prependIndex(index);
            throw;
        }
    }
    return result;
}

// ---- Keyed readers

QJsonValue presentValue(const QJsonObject& object, const char* key);  // missing or null throws
std::optional<QJsonValue> optionalValue(const QJsonObject& object, const char* key);

template <typename Read>
auto readRequired(const QJsonObject& object, const char* key, Read read) {
    const QJsonValue value = presentValue(object, key);
    try {
        return read(value);
    } catch (JsonDecodingError& error) {
        error.prependKey(QString::fromLatin1(key));
        throw;
    }
}

template <typename Read>
auto readOptional(const QJsonObject& object, const char* key, Read read)
    -> std::optional<std::decay_t<decltype(read(QJsonValue()))>> {
    const std::optional<QJsonValue> value = optionalValue(object, key);
    if (!value) {
        return std::nullopt;
    }
    try {
        return read(*value);
    } catch (JsonDecodingError& error) {
        error.prependKey(QString::fromLatin1(key));
        throw;
    }
}

inline QString requiredString(const QJsonObject& o, const char* key) {
    return readRequired(o, key, readString);
}
inline std::optional<QString> optionalString(const QJsonObject& o, const char* key) {
    return readOptional(o, key, readString);
}
inline bool requiredBool(const QJsonObject& o, const char* key) {
    return readRequired(o, key, readBool);
}
inline std::optional<bool> optionalBool(const QJsonObject& o, const char* key) {
    return readOptional(o, key, readBool);
}
inline qint64 requiredInteger(const QJsonObject& o, const char* key) {
    return readRequired(o, key, readInteger);
}
inline std::optional<qint64> optionalInteger(const QJsonObject& o, const char* key) {
    return readOptional(o, key, readInteger);
}
inline float requiredFloat(const QJsonObject& o, const char* key) {
    return readRequired(o, key, readFloat);
}
inline std::optional<float> optionalFloat(const QJsonObject& o, const char* key) {
    return readOptional(o, key, readFloat);
}
inline double requiredDouble(const QJsonObject& o, const char* key) {
    return readRequired(o, key, readDouble);
}
inline std::optional<double> optionalDouble(const QJsonObject& o, const char* key) {
    return readOptional(o, key, readDouble);
}
inline QUuid requiredUuid(const QJsonObject& o, const char* key) {
    return readRequired(o, key, readUuid);
}
inline std::optional<QUuid> optionalUuid(const QJsonObject& o, const char* key) {
    return readOptional(o, key, readUuid);
}
inline QDateTime requiredDate(const QJsonObject& o, const char* key) {
    return readRequired(o, key, readDate);
}
inline std::optional<QDateTime> optionalDate(const QJsonObject& o, const char* key) {
    return readOptional(o, key, readDate);
}
inline QByteArray requiredBytes(const QJsonObject& o, const char* key) {
    return readRequired(o, key, readBytes);
}
inline std::optional<QByteArray> optionalBytes(const QJsonObject& o, const char* key) {
    return readOptional(o, key, readBytes);
}
inline QJsonObject requiredObject(const QJsonObject& o, const char* key) {
    return readRequired(o, key, readObject);
}
inline QStringList requiredStringList(const QJsonObject& o, const char* key) {
    return readRequired(o, key, [](const QJsonValue& v) { return readList(v, readString); });
}
inline QList<QUuid> requiredUuidList(const QJsonObject& o, const char* key) {
    return readRequired(o, key, [](const QJsonValue& v) { return readList(v, readUuid); });
}

template <typename FromText>
auto requiredEnum(const QJsonObject& o, const char* key, FromText fromText) {
    return readRequired(o, key, [&](const QJsonValue& v) { return readEnum(v, fromText); });
}
template <typename FromText>
auto optionalEnum(const QJsonObject& o, const char* key, FromText fromText) {
    return readOptional(o, key, [&](const QJsonValue& v) { return readEnum(v, fromText); });
}

template <typename Record>
Record requiredRecord(const QJsonObject& o, const char* key) {
    return readRequired(o, key, readRecord<Record>);
}
template <typename Record>
std::optional<Record> optionalRecord(const QJsonObject& o, const char* key) {
    return readOptional(o, key, readRecord<Record>);
}
template <typename Record>
QList<Record> requiredRecordList(const QJsonObject& o, const char* key) {
    return readRequired(o, key,
                        [](const QJsonValue& v) { return readList(v, readRecord<Record>); });
}

// ---- Writers

inline QJsonValue uuidValue(const QUuid& uuid) {
    return uuidText(uuid);
}
inline QJsonValue dateValue(const QDateTime& date) {
    return dateText(date);
}
QJsonValue bytesValue(const QByteArray& bytes);
QJsonValue floatValue(float value);    // throws JsonEncodingError when not finite
QJsonValue doubleValue(double value);  // likewise
inline QJsonValue integerValue(qint64 value) {
    return QJsonValue(value);
}

template <typename T, typename Write>
QJsonArray arrayValue(const QList<T>& list, Write write) {
    QJsonArray array;
    for (const T& element : list) {
        array.append(write(element));
    }
    return array;
}
inline QJsonArray stringArray(const QStringList& list) {
    return QJsonArray::fromStringList(list);
}
inline QJsonArray uuidArray(const QList<QUuid>& list) {
    return arrayValue(list, uuidValue);
}
template <typename Record>
QJsonArray recordArray(const QList<Record>& list) {
    return arrayValue(list, [](const Record& record) { return record.toJson(); });
}

// Leaves the key out when the value is absent.
template <typename T, typename Write>
void insertOptional(QJsonObject& object, const char* key, const std::optional<T>& value,
                    Write write) {
    if (value) {
        object.insert(QLatin1StringView(key), QJsonValue(write(*value)));
    }
}
inline void insertOptional(QJsonObject& object, const char* key,
                           const std::optional<QString>& value) {
    if (value) {
        object.insert(QLatin1StringView(key), *value);
    }
}

}  // namespace json
}  // namespace korvane

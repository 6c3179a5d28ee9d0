#include "records/JsonCoding.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <QJsonDocument>
#include <QJsonParseError>
#include <QVariant>

#include "records/Localization.h"

namespace korvane {

JsonDecodingError::JsonDecodingError(Kind kind, QString path, qint64 offset)
    : std::runtime_error(std::string()), m_kind(kind), m_path(std::move(path)), m_offset(offset) {
    refresh();
}

QString JsonDecodingError::description() const {
    switch (m_kind) {
        case Kind::notJson:
            if (m_offset >= 0) {
                return localized(
                    "データを読み取れません。JSONの形式が正しくありません（{0}バイト目）。",
                    m_offset);
            }
            return localized("データを読み取れません。JSONの形式が正しくありません。");
        case Kind::missingValue:
            if (!m_path.isEmpty()) {
                return localized("データを読み取れません。「{0}」の値がありません。", m_path);
            }
            break;
        case Kind::wrongValue:
            if (!m_path.isEmpty()) {
                return localized("データを読み取れません。「{0}」の値が正しくありません。", m_path);
            }
            break;
    }
    return localized("データを読み取れません。値の形式が正しくありません。");
}

void JsonDecodingError::prependKey(const QString& key) {
    if (m_path.isEmpty() || m_path.startsWith(u'[')) {
        m_path = key + m_path;
    } else {
        m_path = key + u'.' + m_path;
    }
    refresh();
}

void JsonDecodingError::prependIndex(qsizetype index) {
    const QString step = u'[' + QString::number(index) + u']';
    if (m_path.isEmpty() || m_path.startsWith(u'[')) {
        m_path = step + m_path;
    } else {
        m_path = step + u'.' + m_path;
    }
    refresh();
}

void JsonDecodingError::refresh() {
    m_what = description().toStdString();
}

JsonEncodingError::JsonEncodingError() : std::runtime_error(description().toStdString()) {}

QString JsonEncodingError::description() const {
    return localized("保存するデータに書き出せない値があります。");
}

namespace json {

namespace {

[[noreturn]] void failMissing() {
    throw JsonDecodingError(JsonDecodingError::Kind::missingValue);
}

bool isHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// ASCII digits only: other Unicode digits are no part of an internet date-time.
bool readDigits(const QString& text, qsizetype from, int count, int& out) {
    out = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text.at(from + i).unicode();
        if (c < u'0' || c > u'9') {
            return false;
        }
        out = out * 10 + (c - u'0');
    }
    return true;
}

// What a document may hold before it is parsed at all: the parser takes some 200 bytes for every
// array or object whatever its size, so a file of many small nested arrays costs gigabytes. The
// store's own documents nest 8 deep.
constexpr int deepestNesting = 64;
constexpr qint64 mostContainers = 2'000'000;
constexpr qint64 mostValues = 16'000'000;

// One pass over the bytes, strings and their escapes skipped, refusing a document that nests
// or holds more than the limits allow, with the offset reached. What is not JSON at all is left
// to the parser, which says where.
void checkDocumentShape(const QByteArray& bytes) {
    bool inObject[deepestNesting + 1] = {};
    int depth = 0;
    bool expectingKey = false;
    qint64 containers = 0;
    qint64 values = 0;
    const qsizetype size = bytes.size();
    const char* data = bytes.constData();
    const auto refuse = [](qsizetype offset) {
        throw JsonDecodingError(JsonDecodingError::Kind::notJson, {}, offset);
    };
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        switch (c) {
            case ' ':
            case '\t':
            case '\n':
            case '\r':
            case ':':
                continue;
            case ',':
                expectingKey = depth > 0 && inObject[depth];
                continue;
            case ']':
            case '}':
                depth = depth > 0 ? depth - 1 : 0;
                expectingKey = false;
                continue;
            case '[':
            case '{':
                if (++values > mostValues) {
                    refuse(i);
                }
                if (++containers > mostContainers || depth == deepestNesting) {
                    refuse(i);
                }
                inObject[++depth] = c == '{';
                expectingKey = c == '{';
                continue;
            case '"': {
                if (!expectingKey && ++values > mostValues) {
                    refuse(i);
                }
                expectingKey = false;
                ++i;
                while (i < size && data[i] != '"') {
                    i += data[i] == '\\' ? 2 : 1;
                }
                continue;
            }
            default:
                // A number, true, false or null: one value, however long its run.
                if (++values > mostValues) {
                    refuse(i);
                }
                expectingKey = false;
                while (i + 1 < size && std::strchr(",]}: \t\n\r\"", data[i + 1]) == nullptr) {
                    ++i;
                }
                continue;
        }
    }
}

}  // namespace

void failWrongValue() {
    throw JsonDecodingError(JsonDecodingError::Kind::wrongValue);
}

QByteArray encodeDocument(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QJsonDocument parseDocument(const QByteArray& bytes) {
    checkDocumentShape(bytes);
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        throw JsonDecodingError(JsonDecodingError::Kind::notJson, {}, error.offset);
    }
    return document;
}

QJsonObject decodeDocument(const QByteArray& bytes) {
    const QJsonDocument document = parseDocument(bytes);
    if (!document.isObject()) {
        throw JsonDecodingError(JsonDecodingError::Kind::notJson);
    }
    return document.object();
}

QString uuidText(const QUuid& uuid) {
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuidFromText(const QString& text) {
    // QUuid alone would also take braces and other spellings.
    if (text.size() != 36) {
        return std::nullopt;
    }
    for (qsizetype i = 0; i < 36; ++i) {
        const char16_t c = text.at(i).unicode();
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? c != u'-' : !isHexDigit(c)) {
            return std::nullopt;
        }
    }
    const QUuid uuid = QUuid::fromString(text);
    if (uuid.isNull() && text != QStringLiteral("00000000-0000-0000-0000-000000000000")) {
        return std::nullopt;
    }
    return uuid;
}

QString dateText(const QDateTime& date) {
    if (!date.isValid()) {
        throw JsonEncodingError();
    }
    const QDateTime utc = date.toUTC();
    const QDate day = utc.date();
    const QTime time = utc.time();
    // A year the reader cannot take back must not be written.
    if (day.year() < 1 || day.year() > 9999) {
        throw JsonEncodingError();
    }
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02dZ", day.year(), day.month(), day.day(),
                             time.hour(), time.minute(), time.second());
}

std::optional<QDateTime> dateFromText(const QString& text) {
    const qsizetype size = text.size();
    if (size != 20 && size != 25) {
        return std::nullopt;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!readDigits(text, 0, 4, year) || text.at(4) != u'-' || !readDigits(text, 5, 2, month) ||
        text.at(7) != u'-' || !readDigits(text, 8, 2, day) || text.at(10) != u'T' ||
        !readDigits(text, 11, 2, hour) || text.at(13) != u':' || !readDigits(text, 14, 2, minute) ||
        text.at(16) != u':' || !readDigits(text, 17, 2, second)) {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    if (!date.isValid() || year < 1 || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    int offsetSeconds = 0;
    if (size == 20) {
        if (text.at(19) != u'Z') {
            return std::nullopt;
        }
    } else {
        const QChar sign = text.at(19);
        int offsetHours = 0, offsetMinutes = 0;
        if ((sign != u'+' && sign != u'-') || !readDigits(text, 20, 2, offsetHours) ||
            text.at(22) != u':' || !readDigits(text, 23, 2, offsetMinutes) || offsetHours > 23 ||
            offsetMinutes > 59) {
            return std::nullopt;
        }
        offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (sign == u'-' ? -1 : 1);
    }
    const QDateTime utc =
        QDateTime(date, QTime(hour, minute, second), Qt::UTC).addSecs(-offsetSeconds);
    // What reads must also write back: an offset may not carry the moment outside the years
    // the written form can hold.
    if (utc.date().year() < 1 || utc.date().year() > 9999) {
        return std::nullopt;
    }
    return utc;
}

std::optional<QByteArray> bytesFromBase64(const QString& text) {
    // Unpadded text is refused, as is any character outside the alphabet.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        if (c.unicode() > 0x7f) {
            return std::nullopt;
        }
    }
    auto result = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result) {
        return std::nullopt;
    }
    return std::move(result.decoded);
}

QString readString(const QJsonValue& value) {
    if (value.isNull()) {
        failMissing();
    }
    if (!value.isString()) {
        failWrongValue();
    }
    return value.toString();
}

bool readBool(const QJsonValue& value) {
    if (value.isNull()) {
        failMissing();
    }
    if (!value.isBool()) {
        failWrongValue();
    }
    return value.toBool();
}

qint64 readInteger(const QJsonValue& value) {
    if (value.isNull()) {
        failMissing();
    }
    if (!value.isDouble()) {
        failWrongValue();
    }
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong) {
        return variant.toLongLong();
    }
    // A number written with an exponent or ".0" is still a whole number.
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::trunc(number) || number < -0x1p63 ||
        number >= 0x1p63) {
        failWrongValue();
    }
    return static_cast<qint64>(number);
}

double readDouble(const QJsonValue& value) {
    if (value.isNull()) {
        failMissing();
    }
    if (!value.isDouble()) {
        failWrongValue();
    }
    const double number = value.toDouble();
    if (!std::isfinite(number)) {
        failWrongValue();
    }
    return number;
}

float readFloat(const QJsonValue& value) {
    const float number = static_cast<float>(readDouble(value));
    if (!std::isfinite(number)) {
        failWrongValue();
    }
    return number;
}

QUuid readUuid(const QJsonValue& value) {
    const std::optional<QUuid> uuid = uuidFromText(readString(value));
    if (!uuid) {
        failWrongValue();
    }
    return *uuid;
}

QDateTime readDate(const QJsonValue& value) {
    std::optional<QDateTime> date = dateFromText(readString(value));
    if (!date) {
        failWrongValue();
    }
    return *date;
}

QByteArray readBytes(const QJsonValue& value) {
    std::optional<QByteArray> bytes = bytesFromBase64(readString(value));
    if (!bytes) {
        failWrongValue();
    }
    return *bytes;
}

QJsonObject readObject(const QJsonValue& value) {
    if (value.isNull()) {
        failMissing();
    }
    if (!value.isObject()) {
        failWrongValue();
    }
    return value.toObject();
}

QJsonArray readArray(const QJsonValue& value) {
    if (value.isNull()) {
        failMissing();
    }
    if (!value.isArray()) {
        failWrongValue();
    }
    return value.toArray();
}

QJsonValue presentValue(const QJsonObject& object, const char* key) {
    const auto found = object.constFind(QLatin1StringView(key));
    if (found == object.constEnd() || found->isNull()) {
        throw JsonDecodingError(JsonDecodingError::Kind::missingValue, QString::fromLatin1(key));
    }
    return *found;
}

std::optional<QJsonValue> optionalValue(const QJsonObject& object, const char* key) {
    const auto found = object.constFind(QLatin1StringView(key));
    if (found == object.constEnd() || found->isNull()) {
        return std::nullopt;
    }
    return *found;
}

QJsonValue bytesValue(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

QJsonValue floatValue(float value) {
    if (!std::isfinite(value)) {
        throw JsonEncodingError();
    }
    // Written through its shortest decimal form, so 0.9f is stored as 0.9 and not as the
    // double 0.89999997615814209; reading it back gives the same float.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = value;
    std::from_chars(buffer, written.ptr, widened);
    return QJsonValue(widened);
}

QJsonValue doubleValue(double value) {
    if (!std::isfinite(value)) {
        throw JsonEncodingError();
    }
    return QJsonValue(value);
}

}  // namespace json
}  // namespace korvane

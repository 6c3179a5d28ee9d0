#include "records/Localization.h"

#include <atomic>
#include <charconv>
#include <mutex>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include "platform/Preferences.h"
#include "platform/UnicodeText.h"
#include "records/PlatformWording.h"
#include "resources/Resources.h"

namespace korvane {

namespace {

struct EnglishTableState {
    std::mutex mutex;
    std::atomic<bool> loaded{false};
    QHash<QString, QString> table;  // keyed by the NFC form of the Japanese text
    QString path = resourcePath(QStringLiteral("English.json"));
    int loadCount = 0;
};

EnglishTableState& tableState() {
    static EnglishTableState state;
    return state;
}

QHash<QString, QString> readEnglishTable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return {};
    }
    const QJsonObject object = document.object();
    QHash<QString, QString> table;
    table.reserve(object.size());
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        if (!entry.value().isString()) {
            return {};  // one bad value spoils the whole table
        }
        table.insert(nfc(entry.key()), entry.value().toString());
    }
    return table;
}

QString primaryLanguageSubtag(const QString& tag) {
    qsizetype end = 0;
    while (end < tag.size() && tag.at(end) != QLatin1Char('-') && tag.at(end) != QLatin1Char('_')) {
        ++end;
    }
    return tag.left(end).toLower();
}

}  // namespace

LocalizedText& LocalizedText::appendLiteral(const QString& literal) {
    templateText += literal;
    return *this;
}

LocalizedText& LocalizedText::appendTextArgument(const QString& value) {
    templateText += QLatin1Char('{') + QString::number(arguments.size()) + QLatin1Char('}');
    arguments.append(value);
    return *this;
}

LocalizedText& LocalizedText::appendNumberArgument(qint64 value) {
    return appendTextArgument(QString::number(value));
}

QString localized(const LocalizedText& text, const std::optional<QString>& languageCode) {
    QString working = translate(text.templateText, languageCode);
    static const RegularExpression placeholder =
        makeRegularExpression(QStringLiteral("\\{([0-9]+)\\}"));
    const std::vector<RegexMatch> matches = placeholder.matches(working);
    // From the last match to the first, so earlier ranges stay valid and inserted arguments are
    // never searched for placeholders.
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        const TextRange digits = match->group(1);
        const QByteArray ascii = working.mid(digits.start, digits.length).toLatin1();
        qint64 index = -1;
        const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), index);
        if (error != std::errc() || end != ascii.data() + ascii.size()) {
            continue;
        }
        if (index >= 0 && index < text.arguments.size()) {
            working.replace(match->range.start, match->range.length,
                            text.arguments.at(static_cast<qsizetype>(index)));
        }
    }
    return working;
}

QString translate(const QString& text, const std::optional<QString>& languageCode) {
    const QString code =
        languageCode.has_value()
            ? *languageCode
            : resolvedLanguageCode(QLocale::system().uiLanguages(), storedLanguage());
    if (code == QStringLiteral("ja")) {
        return text;
    }
    const QHash<QString, QString>& table = englishTable();
    if (table.isEmpty()) {
        return text;
    }
    const auto found = table.constFind(nfc(text));
    return found == table.constEnd() ? text : found.value();
}

QString textValue(AppLanguage language) {
    switch (language) {
        case AppLanguage::system:
            return QStringLiteral("system");
        case AppLanguage::japanese:
            return QStringLiteral("ja");
        case AppLanguage::english:
            return QStringLiteral("en");
    }
    return QStringLiteral("system");
}

AppLanguage appLanguageFromStored(const QVariant& stored) {
    if (stored.typeId() != QMetaType::QString) {
        return AppLanguage::system;
    }
    const QString text = stored.toString();
    if (text == QStringLiteral("ja")) {
        return AppLanguage::japanese;
    }
    if (text == QStringLiteral("en")) {
        return AppLanguage::english;
    }
    return AppLanguage::system;
}

QString displayName(AppLanguage language) {
    switch (language) {
        case AppLanguage::system:
            return platformWording(PlatformText::followSystemSetting);
        case AppLanguage::japanese:
            return QStringLiteral("日本語");
        case AppLanguage::english:
            return QStringLiteral("English");
    }
    return {};
}

const QList<AppLanguage>& allAppLanguages() {
    static const QList<AppLanguage> all{AppLanguage::system, AppLanguage::japanese,
                                        AppLanguage::english};
    return all;
}

QString resolvedLanguageCode(const QStringList& preferredLanguages, AppLanguage language) {
    if (language == AppLanguage::japanese) {
        return QStringLiteral("ja");
    }
    if (language == AppLanguage::english) {
        return QStringLiteral("en");
    }
    for (const QString& tag : preferredLanguages) {
        const QString subtag = primaryLanguageSubtag(tag);
        if (subtag == QStringLiteral("ja") || subtag == QStringLiteral("en")) {
            return subtag;
        }
    }
    return QStringLiteral("en");
}

AppLanguage storedLanguage() {
    return appLanguageFromStored(
        standardPreferences()->value(QString::fromLatin1(interfaceLanguageKey)));
}

const QHash<QString, QString>& englishTable() {
    EnglishTableState& state = tableState();
    if (!state.loaded.load(std::memory_order_acquire)) {
        std::lock_guard lock(state.mutex);
        if (!state.loaded.load(std::memory_order_relaxed)) {
            state.table = readEnglishTable(state.path);
            ++state.loadCount;
            state.loaded.store(true, std::memory_order_release);
        }
    }
    return state.table;
}

RegularExpression makeRegularExpression(const QString& pattern, uint32_t options) {
    return RegularExpression(pattern, options);
}

void resetEnglishTableForTesting(const QString& path) {
    EnglishTableState& state = tableState();
    std::lock_guard lock(state.mutex);
    state.table.clear();
    state.path = path;
    state.loadCount = 0;
    state.loaded.store(false, std::memory_order_release);
}

int englishTableLoadCountForTesting() {
    std::lock_guard lock(tableState().mutex);
    return tableState().loadCount;
}

}  // namespace korvane

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace {

QSet<QString> placeholders(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("\\{([0-9]+)\\}"));
    QSet<QString> found;
    for (const auto& match : pattern.globalMatch(text)) {
        found.insert(QString::number(match.captured(1).toLongLong()));
    }
    return found;
}

}  // namespace

// The shipped table: a flat object of strings, and no English text asks for an argument that its
// Japanese key does not have.
TEST(EnglishTable, EveryEnglishPlaceholderExistsInItsKey) {
    QFile file(QStringLiteral(KORVANE_SOURCE_DIR "/resources/English.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_TRUE(document.isObject());
    const QJsonObject table = document.object();
    for (auto entry = table.begin(); entry != table.end(); ++entry) {
        ASSERT_TRUE(entry.value().isString()) << entry.key().toStdString();
        const QSet<QString> missing = placeholders(entry.value().toString()) - placeholders(entry.key());
        EXPECT_TRUE(missing.isEmpty()) << entry.key().toStdString();
    }
}

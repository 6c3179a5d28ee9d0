#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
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
        const QSet<QString> missing =
            placeholders(entry.value().toString()) - placeholders(entry.key());
        EXPECT_TRUE(missing.isEmpty()) << entry.key().toStdString();
    }
}

namespace {

// The text of every string literal of a C++ source, escapes decoded and adjacent literals joined
// (only blanks and comments between them), in order. Character literals and comments are passed
// over.
QStringList stringLiterals(const QString& source) {
    QStringList literals;
    QString joined;
    bool open = false;  // a literal ended and only blanks or comments followed since
    const qsizetype size = source.size();
    auto finish = [&] {
        if (open) {
            literals.append(joined);
            joined.clear();
            open = false;
        }
    };
    qsizetype i = 0;
    while (i < size) {
        const QChar c = source.at(i);
        if (source.mid(i, 2) == QStringLiteral("//")) {
            i = source.indexOf(QLatin1Char('\n'), i);
            i = i < 0 ? size : i;
            continue;
        }
        if (source.mid(i, 2) == QStringLiteral("/*")) {
            i = source.indexOf(QStringLiteral("*/"), i + 2);
            i = i < 0 ? size : i + 2;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A raw literal: R"delimiter( ... )delimiter", with an optional encoding prefix.
        if (c == QLatin1Char('R') && i + 1 < size && source.at(i + 1) == QLatin1Char('"') &&
            (i == 0 ||
             !(source.at(i - 1).isLetterOrNumber() || source.at(i - 1) == QLatin1Char('_')) ||
             source.at(i - 1) == QLatin1Char('8') || source.at(i - 1) == QLatin1Char('u') ||
             source.at(i - 1) == QLatin1Char('L') || source.at(i - 1) == QLatin1Char('U'))) {
            const qsizetype parenthesis = source.indexOf(QLatin1Char('('), i + 2);
            const QString delimiter = source.mid(i + 2, parenthesis - i - 2);
            const QString closing = QLatin1Char(')') + delimiter + QLatin1Char('"');
            const qsizetype end = source.indexOf(closing, parenthesis + 1);
            joined += source.mid(parenthesis + 1, end - parenthesis - 1);
            open = true;
            i = end + closing.size();
            continue;
        }
        if (c == QLatin1Char('"')) {
            ++i;
            while (i < size && source.at(i) != QLatin1Char('"')) {
                if (source.at(i) != QLatin1Char('\\')) {
                    joined += source.at(i++);
                    continue;
                }
                const QChar escaped = source.at(i + 1);
                i += 2;
                switch (escaped.unicode()) {
                    case 'n':
                        joined += QLatin1Char('\n');
                        break;
                    case 't':
                        joined += QLatin1Char('\t');
                        break;
                    case 'r':
                        joined += QLatin1Char('\r');
                        break;
                    case '0':
                        joined += QChar(0);
                        break;
                    case 'x': {
                        qsizetype end = i;
                        while (end < size &&
                               QStringLiteral("0123456789abcdefABCDEF").contains(source.at(end))) {
                            ++end;
                        }
                        joined += QChar(source.mid(i, end - i).toUShort(nullptr, 16));
                        i = end;
                        break;
                    }
                    case 'u':
                        joined += QChar(source.mid(i, 4).toUShort(nullptr, 16));
                        i += 4;
                        break;
                    default:
                        joined += escaped;
                        break;
                }
            }
            ++i;
            open = true;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            // A character literal, or a digit separator inside a number.
            if (i > 0 && source.at(i - 1).isDigit()) {
                ++i;
                continue;
            }
            finish();
            ++i;
            while (i < size && source.at(i) != QLatin1Char('\'')) {
                i += source.at(i) == QLatin1Char('\\') ? 2 : 1;
            }
            ++i;
            continue;
        }
        // An encoding prefix belongs to the literal it stands before.
        const QString ahead = source.mid(i, 4);
        const bool prefix =
            (i == 0 ||
             !(source.at(i - 1).isLetterOrNumber() || source.at(i - 1) == QLatin1Char('_'))) &&
            (ahead.startsWith(QStringLiteral("u8\"")) ||
             ahead.startsWith(QStringLiteral("u8R\"")) ||
             ((c == QLatin1Char('u') || c == QLatin1Char('U') || c == QLatin1Char('L')) &&
              (ahead.mid(1).startsWith(QLatin1Char('"')) ||
               ahead.mid(1).startsWith(QStringLiteral("R\"")))));
        if (prefix) {
            i += ahead.startsWith(QStringLiteral("u8")) ? 2 : 1;
            continue;
        }
        finish();
        ++i;
    }
    finish();
    return literals;
}

// Kana or kanji: a text to translate. Punctuation alone (a separator such as "、") is not.
bool isJapanese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF)) {
            return true;
        }
    }
    return false;
}

// The application's own sources: every layer folder, not the tests, tools, benchmarks or fuzzers.
QStringList applicationSources() {
    QStringList files;
    const QDir root(QStringLiteral(KORVANE_SOURCE_DIR));
    for (const char* folder : {"platform", "records", "files", "names", "import", "editors",
                               "store", "workspace", "main_window", "app", "resources"}) {
        QDirIterator it(root.filePath(QString::fromLatin1(folder)),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files.append(it.next());
        }
    }
    files.sort();
    return files;
}

QHash<QString, QString> englishEntries() {
    QFile file(QStringLiteral(KORVANE_SOURCE_DIR "/resources/English.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
    QHash<QString, QString> entries;
    for (auto entry = table.begin(); entry != table.end(); ++entry) {
        entries.insert(entry.key(), entry.value().toString());
    }
    return entries;
}

}  // namespace

TEST(EnglishTable, ReadsAdjacentLiteralsAsOneTextWithTheirEscapes) {
    const QString source = QStringLiteral(
        "// \"コメント\"\nf(\"一\" /* x */ \"二\\n\", '\"', 1'000);\nR\"(三\"四)\" u8\"五\";");
    EXPECT_EQ(stringLiterals(source),
              (QStringList{QStringLiteral("一二\n"), QStringLiteral("三\"四五")}));
}

// Every Japanese text of the application is shown through the table, so each needs its English.
TEST(EnglishTable, EveryJapaneseLiteralOfTheApplicationIsAKey) {
    // Texts that are never shown translated: a language's own name, the language menu named in
    // both languages, and the former product's file name, which is read, not shown.
    const QSet<QString> exceptions{QStringLiteral("日本語"), QStringLiteral("言語 / Language"),
                                   QStringLiteral("案件と設定.json"),
                                   QStringLiteral("/案件と設定.json")};
    const QHash<QString, QString> table = englishEntries();
    for (const QString& path : applicationSources()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString source = QString::fromUtf8(file.readAll());
        const bool wordingTable = path.endsWith(QStringLiteral("records/PlatformWording.cpp"));
        for (const QString& literal : stringLiterals(source)) {
            if (!isJapanese(literal)) {
                continue;
            }
            EXPECT_TRUE(exceptions.contains(literal) || table.contains(literal))
                << path.toStdString() << ": " << literal.toStdString();
            // Texts that name the Mac live in one table, beside their form for other systems.
            EXPECT_TRUE(wordingTable || !literal.contains(QStringLiteral("Mac")))
                << path.toStdString() << ": " << literal.toStdString();
        }
    }
}

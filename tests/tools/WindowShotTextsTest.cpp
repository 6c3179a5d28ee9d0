#include <gtest/gtest.h>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/ApplicationStart.h"
#include "app/MainWindow.h"
#include "main_window/MainView.h"
#include "tests/support/widgets/VisibleTexts.h"
#include "tools/window_shots/ShotStates.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {
namespace {

// Word-wise, so that "Machine" or "Finderless" would not count, while "このMac内" does: only
// Latin letters end a word here, since Japanese runs straight into the name.
const QRegularExpression& otherSystemName() {
    static const QRegularExpression pattern(
        QStringLiteral("(?<![A-Za-z])(Mac|macOS|Finder|iCloud)(?![A-Za-z])"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Kana, kanji and Japanese punctuation: in English, a fixed text holding one lacks its entry.
const QRegularExpression& japaneseCharacter() {
    static const QRegularExpression pattern(
        QStringLiteral("[\\x{3000}-\\x{30FF}\\x{3400}-\\x{4DBF}\\x{4E00}-\\x{9FFF}"
                       "\\x{FF01}-\\x{FF9F}]"));
    return pattern;
}

void collectStrings(const QJsonValue& value, QStringList& strings) {
    if (value.isString()) {
        strings.append(value.toString());
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray()) {
            collectStrings(item, strings);
        }
    } else if (value.isObject()) {
        for (const QJsonValue& item : value.toObject()) {
            collectStrings(item, strings);
        }
    }
}

// What the state put into the store on purpose (list titles, client names, names, sources,
// the mail being pasted) and the language names, which stay Japanese in English too.
QStringList seededTexts(const WorkspaceStore& store) {
    QStringList texts{QStringLiteral("言語 / Language"), QStringLiteral("日本語")};
    collectStrings(store.db().toJson(), texts);
    texts.append(store.mailDraft());
    if (const std::optional<WorkspaceStore::DeletedClient> deleted = store.deletedClient()) {
        texts.append(deleted->client.name);
    }
    texts.removeAll(QString());
    // The longest first, so that a title is not cut by a shorter name inside it.
    std::sort(texts.begin(), texts.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return texts;
}

QString withoutSeeded(QString text, const QStringList& seeded) {
    for (const QString& data : seeded) {
        text.remove(data);
    }
    return text;
}

// Every state window_shots draws, built by its own builders, in both languages: no text names a
// system this build is not for, and in English no fixed text is left in Japanese.
TEST(WindowShotTextsTest, EveryStateShowsOnlyThisSystemAndItsLanguage) {
#ifndef Q_OS_MACOS
    for (const QString& language : {QStringLiteral("ja"), QStringLiteral("en")}) {
        for (const shots::State& state : shots::states()) {
            SCOPED_TRACE(language.toStdString() + " " + state.name);
            QTemporaryDir root;
            const std::unique_ptr<RunningApplication> running =
                shots::startInState(state, root.path(), language);
            shots::resizeView(running->window(), MainView::minimumViewSize);
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QStringList seeded = seededTexts(running->store());
            for (const QString& text : test::visibleTexts(running->window())) {
                EXPECT_FALSE(otherSystemName().match(text).hasMatch()) << text.toStdString();
                if (language == QLatin1String("en")) {
                    EXPECT_FALSE(japaneseCharacter().match(withoutSeeded(text, seeded)).hasMatch())
                        << text.toStdString();
                }
            }
        }
    }
#endif
}

}  // namespace
}  // namespace korvane

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "app/QtPanels.h"
#include "platform/Preferences.h"
#include "records/Localization.h"
#include "tests/support/TestFolders.h"

namespace korvane {
namespace {

// Runs `answer` on the panel once it is open and modal, as the user would answer it.
void whenOpen(std::function<void(QWidget&)> answer) {
    QTimer::singleShot(0, [answer = std::move(answer)] {
        QWidget* panel = QApplication::activeModalWidget();
        ASSERT_NE(panel, nullptr);
        answer(*panel);
    });
}

class QtPanelsTest : public ::testing::Test {
public:
    void SetUp() override {
        standardPreferences()->setValue(QString::fromLatin1(interfaceLanguageKey),
                                        QStringLiteral("ja"));
    }
    QtPanels panels{[] { return nullptr; }};
};

TEST_F(QtPanelsTest, FiltersByTypeAndAddsTheExtensionOfSavedFiles) {
    EXPECT_EQ(QtPanels::namePatterns({}), QStringList());
    EXPECT_EQ(QtPanels::namePatterns({ContentType::vastrelBackup}),
              (QStringList{QStringLiteral("*.vastrelbackup"), QStringLiteral("*.VASTRELBACKUP")}));
    EXPECT_TRUE(QtPanels::namePatterns({ContentType::pdf, ContentType::image})
                    .contains(QStringLiteral("*.heic")));
    struct Case {
        QString chosen;
        QList<ContentType> types;
        QString saved;
    } const cases[] = {
        {QStringLiteral("/tmp/名前"), {ContentType::plainText}, QStringLiteral("/tmp/名前.txt")},
        {QStringLiteral("/tmp/名前.txt"),
         {ContentType::plainText},
         QStringLiteral("/tmp/名前.txt")},
        {QStringLiteral("/tmp/名前.TXT"),
         {ContentType::plainText},
         QStringLiteral("/tmp/名前.TXT")},
        {QStringLiteral("/tmp/v1.2"), {ContentType::plainText}, QStringLiteral("/tmp/v1.2.txt")},
        {QStringLiteral("/tmp/backup"),
         {ContentType::vastrelBackup},
         QStringLiteral("/tmp/backup.vastrelbackup")},
        {QStringLiteral("/tmp/any"), {}, QStringLiteral("/tmp/any")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QtPanels::withExtension(c.chosen, c.types), c.saved) << c.chosen.toStdString();
    }
}

TEST_F(QtPanelsTest, FiltersAreNamedAfterTheirTypesInTheInterfaceLanguage) {
    const QList<ContentType> selects{ContentType::pdf, ContentType::image, ContentType::plainText,
                                     ContentType::commaSeparatedText,
                                     ContentType::tabSeparatedText};
    struct Case {
        const char* language;
        QList<ContentType> types;
        QString name;
    } const cases[] = {
        {"ja", selects, QStringLiteral("PDF・画像・テキスト")},
        {"en", selects, QStringLiteral("PDF, Images, Text")},
        {"ja", {ContentType::vastrelBackup}, QStringLiteral("バックアップ")},
        {"en", {ContentType::plainText}, QStringLiteral("Text")},
    };
    for (const Case& c : cases) {
        standardPreferences()->setValue(QString::fromLatin1(interfaceLanguageKey),
                                        QString::fromLatin1(c.language));
        EXPECT_EQ(QtPanels::nameFilter(c.types),
                  c.name + QStringLiteral(" (") +
                      QtPanels::namePatterns(c.types).join(QLatin1Char(' ')) + QLatin1Char(')'))
            << c.name.toStdString();
    }
    EXPECT_EQ(QtPanels::nameFilter({}), QString());
}

TEST_F(QtPanelsTest, AlertsAreTitledWithTheApplicationsName) {
    for (const auto& [language, title] : {std::pair{"ja", QStringLiteral("コルヴァーネ")},
                                          std::pair{"en", QStringLiteral("Korvane")}}) {
        standardPreferences()->setValue(QString::fromLatin1(interfaceLanguageKey),
                                        QString::fromLatin1(language));
        QString shownTitle;
        whenOpen([&shownTitle](QWidget& panel) {
            shownTitle = panel.windowTitle();
            QTest::keyClick(&panel, Qt::Key_Escape);
        });
        panels.runAlert({QStringLiteral("削除しますか？"),
                         QString(),
                         {QStringLiteral("削除する"), QStringLiteral("キャンセル")}});
        EXPECT_EQ(shownTitle, title);
    }
}

TEST_F(QtPanelsTest, EscapeAndClosingAnswerTheCancelButtonNeverTheFirst) {
    struct Case {
        QStringList buttons;
        int key;
        int answer;
    } const cases[] = {
        {{QStringLiteral("変更する"), QStringLiteral("キャンセル")}, Qt::Key_Escape, 1001},
        {{QStringLiteral("キャンセル"), QStringLiteral("削除する")}, Qt::Key_Escape, 1000},
        {{QStringLiteral("確認して選択する"), QStringLiteral("リストに戻る")},
         Qt::Key_Escape,
         1001},
        {{QStringLiteral("復元する"), QStringLiteral("キャンセル")}, Qt::Key_Return, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons.join(QLatin1Char('/')).toStdString());
        whenOpen([key = c.key](QWidget& panel) {
            auto* informative =
                panel.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
            ASSERT_NE(informative, nullptr);
            EXPECT_EQ(informative->textFormat(), Qt::PlainText);
            EXPECT_FALSE(informative->openExternalLinks());
            QTest::keyClick(&panel, static_cast<Qt::Key>(key));
        });
        AlertRequest request;
        request.messageText = QStringLiteral("<b>変更しますか？</b>");
        request.informativeText = QStringLiteral("<a href=\"https://example.com\">詳しく</a>");
        request.buttonTitles = c.buttons;
        EXPECT_EQ(panels.runAlert(request), c.answer);
    }

    whenOpen([](QWidget& panel) { panel.close(); });
    EXPECT_EQ(panels.runAlert({QStringLiteral("削除しますか？"),
                               QString(),
                               {QStringLiteral("削除する"), QStringLiteral("キャンセル")}}),
              1001);

    // The cancel button is found by its title in the interface language.
    standardPreferences()->setValue(QString::fromLatin1(interfaceLanguageKey),
                                    QStringLiteral("en"));
    EXPECT_EQ(QtPanels::escapeButtonIndex({QStringLiteral("Cancel"), QStringLiteral("Delete")}), 0);
}

TEST_F(QtPanelsTest, PanelsKeepTheirMessageAndFlags) {
    whenOpen([](QWidget& panel) {
        auto* dialog = qobject_cast<QFileDialog*>(&panel);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
        EXPECT_TRUE(dialog->testOption(QFileDialog::ReadOnly));
        auto* message = dialog->findChild<QLabel*>(QStringLiteral("panelMessage"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text(), QStringLiteral("同期されていないフォルダを選びます。"));
        dialog->reject();
    });
    OpenPanelRequest folder = singleFolderRequest(QStringLiteral("フォルダを選ぶ"));
    folder.message = QStringLiteral("同期されていないフォルダを選びます。");
    EXPECT_EQ(panels.runOpenPanel(folder), std::nullopt);

    const QString target = test::testPath(QStringLiteral("名前リスト"));
    whenOpen([target](QWidget& panel) {
        auto* dialog = qobject_cast<QFileDialog*>(&panel);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->nameFilters(),
                  QStringList{QStringLiteral("テキスト (*.txt *.TXT *.text *.TEXT)")});
        dialog->selectFile(target);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    SavePanelRequest save;
    save.proposedFileName = QStringLiteral("リスト.txt");
    save.allowedContentTypes = {ContentType::plainText};
    EXPECT_EQ(panels.runSavePanel(save), QUrl::fromLocalFile(target + QStringLiteral(".txt")));
}

}  // namespace
}  // namespace korvane

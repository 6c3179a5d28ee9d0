#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "main_window/sheets/TextImportSheet.h"
#include "names/ListSummaries.h"
#include "tests/main_window/SheetTestSupport.h"
#include "tests/support/widgets/DragEvents.h"

namespace korvane::test {
namespace {

class TextImport : public SheetTest {
public:
    // Just over 8,000,000 bytes of UTF-8 in short lines, which the editor takes quickly.
    static QString overLimit() {
        // 39 characters of three bytes and a line feed: 118 bytes a line.
        const QString line = QString(39, QChar(0x5199)) + QLatin1Char('\n');
        return line.repeated(8'000'000 / 118 + 1);
    }

    void SetUp() override { show(); }

    QPlainTextEdit* editor() { return find<QPlainTextEdit>("textImportEditor"); }
    QPushButton* primaryButton() { return find<QPushButton>("textImportPrimaryButton"); }
    QPushButton* pasteButton() { return find<QPushButton>("textImportPasteButton"); }
    QStringList names() { return rowNames(*store().activeList()); }

    void typeText(const QString& text) {
        editor()->setFocus();
        QTest::keyClicks(editor(), text);
    }

    void moveCaretToEnd() {
        QTextCursor end = editor()->textCursor();
        end.movePosition(QTextCursor::End);
        editor()->setTextCursor(end);
    }

    // The paste sheet opened anew on `draft`, the caret after it.
    void openPasteOn(const QString& draft) {
        store().setSheet(std::nullopt);
        store().setMailDraft(draft);
        ASSERT_NE(open<TextImportSheet>(AppSheet::paste), nullptr);
        moveCaretToEnd();
    }

    void dropOnEditor(const QMimeData& data) {
        test::sendDragEnter(*editor()->viewport(), data);
        test::sendDragMove(*editor()->viewport(), data);
        test::sendDrop(*editor()->viewport(), data);
    }
};

TEST_F(TextImport, eachModeKeepsItsOwnDraftUntilItIsAdded) {
    ASSERT_NE(open<TextImportSheet>(AppSheet::paste), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), editor());
    typeText(QStringLiteral("mail"));
    type(Qt::Key_Escape);
    ASSERT_NE(open<TextImportSheet>(AppSheet::manual), nullptr);
    EXPECT_EQ(pasteButton(), nullptr);
    EXPECT_EQ(editor()->toPlainText(), QString());
    typeText(QStringLiteral("typed"));
    type(Qt::Key_Escape);
    EXPECT_EQ(store().mailDraft(), QStringLiteral("mail"));
    EXPECT_EQ(store().manualDraft(), QStringLiteral("typed"));

    // A store signal never reloads the editor.
    ASSERT_NE(open<TextImportSheet>(AppSheet::paste), nullptr);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("mail"));
    store().setMailDraft(QStringLiteral("elsewhere"));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("mail"));
}

TEST_F(TextImport, thePasteButtonReadsTheWindowsClipboardAndKeepsTheDraftWhenItIsEmpty) {
    store().setMailDraft(QStringLiteral("draft"));
    ASSERT_NE(open<TextImportSheet>(AppSheet::paste), nullptr);
    struct Case {
        std::optional<QString> clipboard;
        QString draft;
    };
    const QList<Case> cases{
        {std::nullopt, QStringLiteral("draft")},
        {QString(), QStringLiteral("draft")},
        {QStringLiteral("田中です。\n_0412_0001"), QStringLiteral("田中です。\n_0412_0001")},
    };
    for (const Case& c : cases) {
        if (c.clipboard) {
            window.stores.pasteboard->writeString(*c.clipboard);
        }
        pasteButton()->click();
        EXPECT_EQ(editor()->toPlainText(), c.draft);
        EXPECT_EQ(store().mailDraft(), c.draft);
    }
}

TEST_F(TextImport, addingEmptiesTheDraftAndARefusalKeepsTheSheet) {
    struct Case {
        AppSheet sheet;
        QString text;
        bool added;
        QString error;
    };
    const QList<Case> cases{
        {AppSheet::manual, QStringLiteral("_0412_0001\n_0412_0002"), true, QString()},
        {AppSheet::manual, QStringLiteral("a/b"), false,
         QStringLiteral("ファイル名を1行に1件ずつ入力してください。パス・制御文字は使えません。")},
        {AppSheet::paste, overLimit(), false, QStringLiteral("本文は8MB以内で追加してください。")},
        {AppSheet::paste, QStringLiteral("本文\n_0412_0003\n"), true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        store().setError(std::nullopt);
        store().setSheet(std::nullopt);
        ASSERT_NE(open<TextImportSheet>(c.sheet), nullptr);
        editor()->setPlainText(c.text);
        primaryButton()->click();
        WindowHarness::settle();
        EXPECT_EQ(error(), c.error);
        EXPECT_EQ(host().isShown(SheetLayer::appSheet), !c.added);
        const QString draft =
            c.sheet == AppSheet::manual ? store().manualDraft() : store().mailDraft();
        EXPECT_EQ(draft, c.added ? QString() : c.text);
    }
    EXPECT_EQ(names(), (QStringList{QStringLiteral("_0412_0001"), QStringLiteral("_0412_0002"),
                                    QStringLiteral("_0412_0003")}));
}

// Laying out tens of megabytes on one line holds the window for minutes, so a text that would
// take the draft past the limit never reaches the editor, whichever way it comes in.
TEST_F(TextImport, aTextThatWouldPassTheLimitIsRefusedBeforeTheEditorTakesIt) {
    const QString limitMessage = QStringLiteral("本文は8MB以内で追加してください。");
    const QString draft = QStringLiteral("田中です。\n");  // 16 bytes
    enum class Way { pasteButton, controlV, drop };
    struct Case {
        const char* name;
        Way way;
        QString text;
        bool refused;
    };
    const QString fiftyMegabytes(50'000'000, QLatin1Char('a'));
    // Within the limit alone, past it with the draft.
    const QString pastTheDraft(8'000'000 - 15, QLatin1Char('a'));
    const QList<Case> cases{
        {"50 MB through the paste button", Way::pasteButton, fiftyMegabytes, true},
        {"50 MB through Ctrl+V", Way::controlV, fiftyMegabytes, true},
        {"50 MB dropped", Way::drop, fiftyMegabytes, true},
        {"past the limit with the draft, through Ctrl+V", Way::controlV, pastTheDraft, true},
        {"past the limit with the draft, dropped", Way::drop, pastTheDraft, true},
        {"a name through Ctrl+V", Way::controlV, QStringLiteral("_0412_0001"), false},
        {"a name dropped", Way::drop, QStringLiteral("_0412_0001"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().setError(std::nullopt);
        ASSERT_NO_FATAL_FAILURE(openPasteOn(draft));
        switch (c.way) {
            case Way::pasteButton:
                window.stores.pasteboard->writeString(c.text);
                pasteButton()->click();
                break;
            case Way::controlV:
                QGuiApplication::clipboard()->setText(c.text);
                editor()->setFocus();
                type(Qt::Key_V, Qt::ControlModifier);
                break;
            case Way::drop:
                dropOnEditor(*test::draggedText(c.text));
                break;
        }
        WindowHarness::settle();
        if (c.refused) {
            EXPECT_EQ(error(), limitMessage);
            EXPECT_EQ(editor()->toPlainText(), draft);
            EXPECT_EQ(store().mailDraft(), draft);
        } else {
            EXPECT_EQ(error(), QString());
            EXPECT_EQ(store().mailDraft(), draft + c.text);
        }
        EXPECT_TRUE(host().isShown(SheetLayer::appSheet));
    }
}

// What is measured is what the editor takes: its plain text alone, never a Markdown version
// that comes first beside it, or alone.
TEST_F(TextImport, theEditorTakesOnlyThePlainTextItMeasured) {
    const QString draft = QStringLiteral("田中です。\n");
    const struct {
        const char* name;
        bool drop;
        std::optional<QString> plain;
    } cases[] = {
        {"dropped beside its plain text", true, QStringLiteral("_0412_0001")},
        {"through Ctrl+V beside its plain text", false, QStringLiteral("_0412_0001")},
        {"through Ctrl+V alone", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openPasteOn(draft));
        auto data = std::make_unique<QMimeData>();
        data->setData(QStringLiteral("text/markdown"), "**_0412_9999**");
        if (c.plain) {
            data->setText(*c.plain);
        }
        if (c.drop) {
            dropOnEditor(*data);
        } else {
            QGuiApplication::clipboard()->setMimeData(data.release());
            editor()->setFocus();
            type(Qt::Key_V, Qt::ControlModifier);
        }
        WindowHarness::settle();
        EXPECT_EQ(editor()->toPlainText(), draft + c.plain.value_or(QString()));
    }
}

// Return inside the editor is a line feed; Ctrl+Return submits from anywhere; Return submits
// from outside the editor; neither does anything, nor reaches the menu, on a blank text.
TEST_F(TextImport, everyKeyDoesWhatItsPlaceSays) {
    struct Case {
        QString name;
        QString text;
        bool inEditor;
        Qt::KeyboardModifiers modifiers;
        QString textAfter;  // when nothing was added
        bool added;
    };
    const QList<Case> cases{
        {"Return in the editor", "_0412_0001", true, Qt::NoModifier, "_0412_0001\n", false},
        {"Ctrl+Return in the editor", "_0412_0001", true, Qt::ControlModifier, {}, true},
        {"Return on a button", "_0412_0002", false, Qt::NoModifier, {}, true},
        {"Ctrl+Return on a button", "_0412_0003", false, Qt::ControlModifier, {}, true},
        {"Ctrl+Return on a blank text", " \n ", true, Qt::ControlModifier, " \n ", false},
        {"Return outside on a blank text", " ", false, Qt::NoModifier, " ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        store().setSheet(std::nullopt);
        ASSERT_NE(open<TextImportSheet>(AppSheet::manual), nullptr);
        editor()->setPlainText(c.text);
        moveCaretToEnd();
        if (c.inEditor) {
            editor()->setFocus();
        } else {
            find<QPushButton>("textImportCancelButton")->setFocus();
        }
        const qsizetype before = names().size();
        type(Qt::Key_Return, c.modifiers);
        EXPECT_EQ(names().size(), before + (c.added ? 1 : 0));
        EXPECT_EQ(host().isShown(SheetLayer::appSheet), !c.added);
        if (!c.added) {
            EXPECT_EQ(editor()->toPlainText(), c.textAfter);
        }
        // The menu's selection never started.
        EXPECT_FALSE(store().busy());
        EXPECT_EQ(window.stores.executor->pendingPosts(), 0u);
        EXPECT_TRUE(window.stores.captureOne->sent.isEmpty());
    }
}

}  // namespace
}  // namespace korvane::test

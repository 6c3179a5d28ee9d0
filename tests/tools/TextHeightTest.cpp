#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QToolButton>

#include "main_window/MainView.h"
#include "main_window/kit/ElidingLabel.h"
#include "tests/tools/ShownState.h"

namespace korvane {
namespace {

// The height `text` takes drawn in `font` on lines of its own (no wrapping): Qt lays the line out
// with every font that draws a part of it, so a Japanese fallback's taller ascent and descent
// count.
int laidOutHeight(const QFont& font, const QString& text, int flags = 0) {
    return QFontMetrics(font).boundingRect(QRect(0, 0, 1 << 20, 1 << 20), flags, text).height();
}

QString plainTextOf(const QLabel& label) {
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    return rich ? QTextDocumentFragment::fromHtml(label.text()).toPlainText() : label.text();
}

// A control that draws a text: the text, the height the control gives it and the height it needs.
struct TextRoom {
    QString text;
    int height;
    int needed;
};

std::optional<TextRoom> textRoom(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        const QString text = plainTextOf(*label);
        if (text.isEmpty()) {
            return std::nullopt;
        }
        // A wrapping label needs its lines at its width; any other, each of its own lines.
        const int needed = label->wordWrap()
                               ? label->heightForWidth(label->width())
                               : laidOutHeight(label->font(), text) + label->height() -
                                     label->contentsRect().height() + 2 * label->margin();
        return TextRoom{text, label->height(), needed};
    }
    if (const auto* eliding = qobject_cast<const ElidingLabel*>(&widget)) {
        if (eliding->text().isEmpty()) {
            return std::nullopt;
        }
        return TextRoom{eliding->text(), eliding->contentsRect().height(),
                        laidOutHeight(eliding->font(), eliding->text(), Qt::TextSingleLine)};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        const auto* tool = qobject_cast<const QToolButton*>(button);
        if (button->text().isEmpty() ||
            (tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)) {
            return std::nullopt;
        }
        return TextRoom{button->text(), button->height(),
                        laidOutHeight(button->font(), button->text(),
                                      Qt::TextSingleLine | Qt::TextShowMnemonic)};
    }
    return std::nullopt;
}

void expectRoomForEveryText(const QWidget& root) {
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        if (!widget->isVisible()) {
            continue;
        }
        if (const std::optional<TextRoom> room = textRoom(*widget)) {
            EXPECT_GE(room->height, room->needed)
                << widget->metaObject()->className() << " " << widget->objectName().toStdString()
                << " \"" << room->text.toStdString() << "\"";
        }
    }
}

// The application's font for the length of a test, then the tests' own again.
class ApplicationFont {
public:
    explicit ApplicationFont(const QFont& font) : m_kept(QApplication::font()) {
        QApplication::setFont(font);
    }
    ~ApplicationFont() { QApplication::setFont(m_kept); }
    ApplicationFont(const ApplicationFont&) = delete;
    ApplicationFont& operator=(const ApplicationFont&) = delete;

private:
    QFont m_kept;
};

// Every label and button of every window_shots state, in both languages, is at least as tall as
// its text's line: with the tests' Japanese font, and with a Latin one that leaves the Japanese
// to its fallback, as a desktop whose own font is Latin does.
TEST(TextHeightTest, NoTextIsShorterThanItsLine) {
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
    for (const QString& family :
         {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("DejaVu Sans")}) {
        QFont font(family);
        font.setPixelSize(13);
        const ApplicationFont applied(font);
        for (const QString& language : {QStringLiteral("ja"), QStringLiteral("en")}) {
            for (const shots::State& state : shots::states()) {
                SCOPED_TRACE(family.toStdString() + " " + language.toStdString() + " " +
                             state.name);
                QTemporaryDir root;
                const std::unique_ptr<RunningApplication> running =
                    test::showState(state, root.path(), language, MainView::minimumViewSize);
                expectRoomForEveryText(running->window());
            }
        }
    }
}

}  // namespace
}  // namespace korvane

#include "tests/support/widgets/VisibleTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "main_window/kit/ElidingLabel.h"

namespace korvane::test {

namespace {

void add(QStringList& texts, const QString& text) {
    if (!text.isEmpty()) {
        texts.append(text);
    }
}

void addActions(QStringList& texts, const QList<QAction*>& actions) {
    for (const QAction* action : actions) {
        if (!action->isVisible()) {
            continue;
        }
        add(texts, action->text());
        add(texts, action->toolTip() == action->text() ? QString() : action->toolTip());
        if (const QMenu* menu = action->menu()) {
            add(texts, menu->title());
            addActions(texts, menu->actions());
        }
    }
}

void collect(const QWidget& widget, QStringList& texts) {
    if (widget.isWindow() ? !widget.isVisible() : !widget.isVisibleTo(widget.window())) {
        return;
    }
    if (widget.isWindow()) {
        add(texts, widget.windowTitle());
    }
    add(texts, widget.toolTip());
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        add(texts, label->text());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        add(texts, button->text());
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        add(texts, group->title());
    } else if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        for (int index = 0; index < combo->count(); ++index) {
            add(texts, combo->itemText(index));
        }
        add(texts, combo->placeholderText());
    } else if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
        add(texts, field->placeholderText());
    } else if (const auto* edit = qobject_cast<const QTextEdit*>(&widget)) {
        if (edit->isReadOnly()) {
            add(texts, edit->toPlainText());
        }
        add(texts, edit->placeholderText());
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget)) {
        if (plain->isReadOnly()) {
            add(texts, plain->toPlainText());
        }
        add(texts, plain->placeholderText());
    } else if (const auto* eliding = qobject_cast<const ElidingLabel*>(&widget)) {
        add(texts, eliding->text());
    }
    if (const auto* box = qobject_cast<const QMessageBox*>(&widget)) {
        add(texts, box->informativeText());
    }
    addActions(texts, widget.actions());
    for (const QObject* child : widget.children()) {
        if (const auto* childWidget = qobject_cast<const QWidget*>(child)) {
            collect(*childWidget, texts);
        }
    }
}

}  // namespace

QStringList visibleTexts(const QWidget& root) {
    QStringList texts;
    collect(root, texts);
    return texts;
}

bool showsText(const QWidget& root, const QString& text) {
    return visibleTexts(root).contains(text);
}

}  // namespace korvane::test

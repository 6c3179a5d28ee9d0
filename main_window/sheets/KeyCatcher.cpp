/*
 * Filters key events in two steps. Accepting a matching ShortcutOverride makes Qt deliver the key
 * as an ordinary KeyPress instead of firing a shortcut, and the action then runs on that KeyPress.
 * Without an action the press goes on to the widget.
 */
#include "main_window/sheets/KeyCatcher.h"

namespace korvane {

namespace {

bool isReturnKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

Qt::KeyboardModifiers withoutKeypad(const QKeyEvent& event) {
    // Enter on the keypad carries KeypadModifier: Ctrl with that key arrives as Ctrl plus keypad
    // and compares equal to plain Ctrl once the bit is masked out.
    return event.modifiers() & ~Qt::KeypadModifier;
}

}  // namespace

KeyCatcher::KeyCatcher(Predicate catches, std::function<void()> action, QObject* parent)
    : QObject(parent), m_catches(std::move(catches)), m_action(std::move(action)) {}

KeyCatcher* KeyCatcher::claimOnly(Predicate catches, QObject* parent) {
    return new KeyCatcher(std::move(catches), nullptr, parent);
}

bool KeyCatcher::isPlainReturn(const QKeyEvent& event) {
    return isReturnKey(event) && withoutKeypad(event) == Qt::NoModifier;
}

bool KeyCatcher::isControlReturn(const QKeyEvent& event) {
    return isReturnKey(event) && withoutKeypad(event) == Qt::ControlModifier;
}

bool KeyCatcher::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (m_catches(key)) {
            event->accept();
            if (!m_action) {
                // The claim ends here; false for the KeyPress lets the widget handle it.
                return type == QEvent::ShortcutOverride;
            }
            // Repeats of a held key are swallowed below without running the action again.
            if (type == QEvent::KeyPress && !key.isAutoRepeat()) {
                m_action();
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace korvane

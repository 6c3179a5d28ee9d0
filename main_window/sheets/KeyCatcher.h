#pragma once

#include <functional>

#include <QKeyEvent>
#include <QObject>

namespace korvane {

// Takes the keys a predicate names from one widget (and, installed on several, from each): it
// claims them before any shortcut of the window or the sheet host can, and runs the action once
// per press. A sheet uses it where its own key must win over a binding it does not own.
class KeyCatcher : public QObject {
    Q_OBJECT

public:
    using Predicate = std::function<bool(const QKeyEvent&)>;

    KeyCatcher(Predicate catches, std::function<void()> action, QObject* parent);
    // Claims the keys from every shortcut but lets the widget itself handle them (Return in a
    // text editor inserts a line feed).
    static KeyCatcher* claimOnly(Predicate catches, QObject* parent);

    // Return or Enter with no modifier but the keypad's.
    static bool isPlainReturn(const QKeyEvent& event);
    // Return or Enter with Ctrl (Command on a Mac keyboard).
    static bool isControlReturn(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Predicate m_catches;
    std::function<void()> m_action;
};

}  // namespace korvane

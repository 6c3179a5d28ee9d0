#pragma once

#include <QLabel>
#include <QToolButton>
#include <QWidget>

namespace korvane {

class WindowActions;
class WorkspaceStore;

// The product's name and line, and the window-wide buttons: open a list, a new list, settings.
class TitleRow : public QWidget {
    Q_OBJECT

public:
    TitleRow(WorkspaceStore& store, const WindowActions& actions, QWidget* parent = nullptr);

    void retranslate();

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintSymbols();

    QLabel* m_symbol;
    QLabel* m_name;
    QLabel* m_subtitle;
    QToolButton* m_settingsButton;
};

}  // namespace korvane

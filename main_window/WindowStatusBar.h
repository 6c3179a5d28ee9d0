#pragma once

#include <optional>

#include <QPushButton>
#include <QWidget>

#include "main_window/PellumUpdate.h"
#include "main_window/kit/ElidingLabel.h"

namespace korvane {

class BusyIndicator;
class Desktop;
class WorkspaceStore;

// The line at the foot of the window: the progress of a long action or the last status, and a
// link to a newer release when the update check found one.
class WindowStatusBar : public QWidget {
    Q_OBJECT

public:
    WindowStatusBar(WorkspaceStore& store, std::shared_ptr<Desktop> desktop,
                    QWidget* parent = nullptr);

    void setAvailableUpdate(const std::optional<PellumUpdate>& update);
    void retranslate();
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WorkspaceStore& m_store;
    std::shared_ptr<Desktop> m_desktop;
    std::optional<PellumUpdate> m_update;
    BusyIndicator* m_progress;
    ElidingLabel* m_text;
    QPushButton* m_updateLink;
};

}  // namespace korvane

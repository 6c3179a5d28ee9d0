#pragma once

#include <QLabel>
#include <QPushButton>

#include "main_window/SheetContext.h"
#include "main_window/SheetPanel.h"

namespace korvane {

// Stands in for a sheet that is not built yet: its name and a close button.
class PlaceholderSheet : public SheetPanel {
    Q_OBJECT

public:
    PlaceholderSheet(const QString& name, QSize size, const SheetContext& context);

private:
    void retranslate();

    QPushButton* m_closeButton;
};

}  // namespace korvane

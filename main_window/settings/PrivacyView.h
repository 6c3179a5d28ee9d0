#pragma once

#include <QLabel>
#include <QPushButton>

#include "main_window/sheets/SheetContext.h"
#include "main_window/sheets/SheetPanel.h"

namespace korvane {

// The application's own statement on what it reads, stores and changes, shown over the
// settings sheet when the information file names no privacy address.
class PrivacyView : public SheetPanel {
    Q_OBJECT

public:
    // `close` closes this sheet alone; the settings sheet stays under it.
    PrivacyView(LanguageStore& language, std::function<void()> close);

    QString text() const { return m_text->text(); }

private:
    void retranslate();

    QLabel* m_title;
    QLabel* m_text;
    QPushButton* m_closeButton;
};

}  // namespace korvane

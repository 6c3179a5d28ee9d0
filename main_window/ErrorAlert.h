#pragma once

#include <functional>

#include <QLabel>
#include <QPushButton>

#include "main_window/sheets/SheetPanel.h"

namespace korvane {

// The one alert of the window: "確認してください" over the store's error, shown as plain text,
// and one button that closes it (Escape and Return).
class ErrorAlert : public SheetPanel {
    Q_OBJECT

public:
    explicit ErrorAlert(std::function<void()> close, QWidget* parent = nullptr);

    // Replaces the message in place.
    void setMessage(const QString& message);
    QString message() const { return m_message->text(); }
    void retranslate();

private:
    QLabel* m_title;
    QLabel* m_message;
    QPushButton* m_closeButton;
};

}  // namespace korvane

#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <QPointer>

namespace korvane {

// The surface of one sheet or alert, shown by the SheetHost over the window. It names the two
// buttons the host's keys press: Escape its cancel button, Return and Enter its default button.
class SheetPanel : public QFrame {
    Q_OBJECT

public:
    explicit SheetPanel(QWidget* parent = nullptr);

    void setCancelButton(QAbstractButton* button) { m_cancelButton = button; }
    // None: Return does nothing here (a sheet whose confirmation is too costly to press by
    // accident).
    void setDefaultButton(QAbstractButton* button) { m_defaultButton = button; }
    QAbstractButton* cancelButton() const { return m_cancelButton; }
    QAbstractButton* defaultButton() const { return m_defaultButton; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QAbstractButton> m_cancelButton;
    QPointer<QAbstractButton> m_defaultButton;
};

}  // namespace korvane

#pragma once

#include <QWidget>

namespace korvane {

// A container drawn as a rounded rectangle, with a solid or dashed border and an optional fill;
// its children are laid out inside as usual.
class RoundedPanel : public QWidget {
    Q_OBJECT

public:
    enum class Border { solid, dashed };

    explicit RoundedPanel(Border border = Border::solid, QWidget* parent = nullptr);

    void setBorder(Border border);
    Border border() const { return m_border; }
    // Invalid: the control background.
    void setFill(const QColor& fill);
    void setRadius(qreal radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Border m_border;
    QColor m_fill;
    qreal m_radius = 10;
};

}  // namespace korvane

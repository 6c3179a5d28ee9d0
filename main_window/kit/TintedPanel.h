#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

namespace korvane {

// A rounded rectangle with a fill and an optional border drawn inside it, solid or dashed,
// behind the children laid out in it. Colours are given by the view, which knows their meaning.
class TintedPanel : public QWidget {
    Q_OBJECT

public:
    explicit TintedPanel(QWidget* parent = nullptr);

    void setRadius(qreal radius);
    void setFill(const QColor& fill);
    QColor fill() const { return m_fill; }
    // An invalid colour draws no border; an empty pattern a solid one.
    void setBorder(const QColor& color, qreal width = 1, const QList<qreal>& dashes = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius = 10;
    QColor m_fill;
    QColor m_borderColor;
    qreal m_borderWidth = 1;
    QList<qreal> m_dashes;
};

}  // namespace korvane

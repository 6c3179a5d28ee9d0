#pragma once

#include <QFrame>

namespace korvane {

// One line of plain text that is cut short with an ellipsis when it does not fit, and that lets
// its layout shrink it (a QLabel does neither).
class ElidingLabel : public QFrame {
    Q_OBJECT

public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    // The whole text, as set.
    QString text() const { return m_text; }
    // What fits in the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

}  // namespace korvane

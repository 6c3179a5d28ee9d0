#pragma once

#include <QWidget>

class QVariantAnimation;

namespace korvane {

// A small indeterminate progress bar: a faint rounded track along which a segment in the
// secondary colour glides back and forth. It moves only while shown.
class BusyIndicator : public QWidget {
    Q_OBJECT

public:
    explicit BusyIndicator(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    bool isMoving() const;
    // Where the segment is: 0 at the leading end of the track, 1 at the trailing end.
    qreal position() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_animation;
};

}  // namespace korvane

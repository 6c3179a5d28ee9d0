#pragma once

#include <QButtonGroup>
#include <QStringList>
#include <QWidget>

namespace korvane {

// A row of joined segments of which exactly one is chosen, like a tab picker. Only the user's
// click announces a choice, so refilling or setting it in code never writes back.
class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedControl(QWidget* parent = nullptr);

    // Keeps the chosen index when it still exists.
    void setTitles(const QStringList& titles);
    QStringList titles() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    // The segment's button, for tests and accessibility.
    QAbstractButton* segment(int index) const;

signals:
    // The user chose a segment (also the one already chosen).
    void activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup m_group;
    QList<QAbstractButton*> m_segments;
};

}  // namespace korvane

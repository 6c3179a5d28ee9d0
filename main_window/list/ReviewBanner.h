#pragma once

#include <QLabel>
#include <QPushButton>

#include "main_window/kit/TintedPanel.h"
#include "records/PhotoList.h"

namespace korvane {

class WorkspaceStore;

// The orange note under the name table that asks to compare read names with the originals.
class ReviewBanner : public TintedPanel {
    Q_OBJECT

public:
    ReviewBanner(WorkspaceStore& store, QWidget* parent = nullptr);

    // Whether the list needs the banner: rows to review, or a source with a notice.
    static bool isNeeded(const PhotoList& list, qsizetype reviewCount);

    void showReviewCount(qsizetype reviewCount);
    void retranslate();

private:
    QLabel* m_symbol;
    QLabel* m_message;
    QPushButton* m_showSources;
    QPushButton* m_markReviewed;
    qsizetype m_reviewCount = 0;
};

}  // namespace korvane

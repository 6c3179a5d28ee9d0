#pragma once

#include <memory>

#include <QAbstractScrollArea>
#include <QList>
#include <QRect>

namespace korvane {

namespace reader {
class PreviewDocument;
}

// A PDF's pages one under another, each fitted to the view's width, drawn from the pixels a
// preview reader rendered. Pages are asked for as they scroll into view, at the view's width
// times the screen's pixel ratio; a page not there yet shows as blank paper, and a document
// that failed shows nothing, as an empty PDF view.
class PreviewPagesView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int margin = 6;
    static constexpr int spacing = 6;

    // A null document shows the empty view.
    explicit PreviewPagesView(std::shared_ptr<reader::PreviewDocument> document,
                              QWidget* parent = nullptr);
    ~PreviewPagesView() override;

    reader::PreviewDocument* document() const { return m_document.get(); }
    std::shared_ptr<reader::PreviewDocument> sharedDocument() const { return m_document; }
    // Where each page stands in the whole scrolled area, in order.
    const QList<QRect>& pageRects() const { return m_pageRects; }
    // The pages that cross the viewport now.
    QList<int> visiblePages() const;
    // The width in pixels the pages are asked for at: their shown width on this screen.
    int pixelWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void relayout();
    // Asks once the events queued now have run, so that a scroll bar that a new layout shows
    // has taken its width from the pages first.
    void askSoon();
    void askForVisiblePages();

    std::shared_ptr<reader::PreviewDocument> m_document;
    QList<QRect> m_pageRects;
    int m_contentHeight = 0;
    bool m_askPending = false;
};

}  // namespace korvane

/*
 * Shows a document's pages as one vertical column scaled to the viewport's width. relayout()
 * computes the page rectangles in content coordinates, and both painting and page requests compare
 * them with the scroll position. Requests are queued so that they reach the document at most once
 * per batch of changes, and its changed signal leads back to a new layout and repaint. Without a
 * document the column is empty.
 */
#include "main_window/sheets/PreviewPagesView.h"

#include <cmath>

#include <QPainter>
#include <QScrollBar>

#include "import/reader/PreviewDocument.h"
#include "main_window/kit/KitColors.h"

namespace korvane {

PreviewPagesView::PreviewPagesView(std::shared_ptr<reader::PreviewDocument> document,
                                   QWidget* parent)
    : QAbstractScrollArea(parent), m_document(std::move(document)) {
    setObjectName(QStringLiteral("sourcePdfView"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    if (m_document) {
        connect(m_document.get(), &reader::PreviewDocument::changed, this, [this] {
            relayout();
            viewport()->update();
        });
    }
    relayout();
}

PreviewPagesView::~PreviewPagesView() = default;

void PreviewPagesView::relayout() {
    m_pageRects.clear();
    const int width = std::max(1, viewport()->width() - 2 * margin);
    int top = margin;
    const QList<QSizeF> sizes = m_document ? m_document->pageSizes() : QList<QSizeF>();
    for (const QSizeF& size : sizes) {
        // The height follows the page's proportions: a 200 by 300 page at width 600 becomes 900
        // high. The lower bound keeps very flat pages from rounding to 0.
        const int height =
            std::max(1, static_cast<int>(std::lround(width * size.height() / size.width())));
        m_pageRects.append(QRect(margin, top, width, height));
        top += height + spacing;
    }
    // The loop also adds spacing after the last page; it is taken off again and the bottom margin
    // put in its place.
    m_contentHeight = sizes.isEmpty() ? 0 : top - spacing + margin;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(40);
    // Content that fits gives the range 0 to 0, which hides the scroll bar under the as-needed
    // policy.
    bar->setRange(0, std::max(0, m_contentHeight - viewport()->height()));
    askSoon();
}

// Merges the calls from layout and scrolling into a single request, made when control returns to
// the event loop and using the position reached by then.
void PreviewPagesView::askSoon() {
    if (m_askPending) {
        return;
    }
    m_askPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before asking, so that a change arriving from here on queues a request of
            // its own.
            m_askPending = false;
            askForVisiblePages();
        },
        Qt::QueuedConnection);
}

// Returns the indexes in ascending order, which askForVisiblePages() needs to find the last page
// shown.
QList<int> PreviewPagesView::visiblePages() const {
    const QRect shown(0, verticalScrollBar()->value(), viewport()->width(), viewport()->height());
    QList<int> pages;
    for (int index = 0; index < m_pageRects.size(); ++index) {
        if (m_pageRects.at(index).intersects(shown)) {
            pages.append(index);
        }
    }
    return pages;
}

void PreviewPagesView::askForVisiblePages() {
    // A hidden view requests nothing; showEvent() runs the layout again and thereby queues the
    // request.
    if (!m_document || m_pageRects.isEmpty() || !isVisible()) {
        return;
    }
    QList<int> pages = visiblePages();
    // The page after the last one shown, so a scroll finds it ready more often.
    if (!pages.isEmpty() && pages.last() + 1 < m_pageRects.size()) {
        // With pages 2 and 3 of ten in view (counted from 0) this asks for 2, 3 and 4; with page 9
        // in view nothing is added.
        pages.append(pages.last() + 1);
    }
    m_document->want(pages, pixelWidth());
}

int PreviewPagesView::pixelWidth() const {
    const int shown = std::max(1, viewport()->width() - 2 * margin);
    // Converts to device pixels, rounding up so the image is not narrower than its area: 601 at a
    // ratio of 1.5 gives 902.
    return static_cast<int>(std::ceil(shown * viewport()->devicePixelRatioF()));
}

void PreviewPagesView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), kitColor(ColorRole::controlBackground, palette()));
    const int offset = verticalScrollBar()->value();
    const QList<int> pages = visiblePages();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const int index : pages) {
        const QRect page = m_pageRects.at(index).translated(0, -offset);
        // A page whose image is not there yet appears as a blank white sheet of its final size.
        painter.fillRect(page, Qt::white);
        // m_document needs no test here, since without a document there are no page rectangles and
        // the loop does not run.
        if (const std::optional<QImage> image = m_document->page(index)) {
            painter.drawImage(page, *image);
        }
        painter.setPen(kitColor(ColorRole::separator, palette()));
        // A one pixel outline extends one pixel past the rectangle's width and height, so both are
        // reduced to keep it on the page.
        painter.drawRect(page.adjusted(0, 0, -1, -1));
    }
}

void PreviewPagesView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void PreviewPagesView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    relayout();
}

// Repaints the whole viewport instead of shifting its pixels, as paintEvent() places the pages
// from the scroll bar's value.
void PreviewPagesView::scrollContentsBy(int, int) {
    askSoon();
    viewport()->update();
}

}  // namespace korvane

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include <QImage>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QUrl>

namespace korvane::reader {

class PreviewService;
struct PreviewWork;

// One PDF as a preview shows it, kept on the window's thread: its page sizes once a reader has
// measured them, and the pages rendered so far, within a memory budget. It asks the previews'
// thread for the pages it is told are wanted, and says when anything arrives.
class PreviewDocument : public QObject {
    Q_OBJECT

public:
    enum class State { loading, ready, failed };
    // The rendered pages kept, in bytes of pixels; the least recently shown go first.
    static constexpr qint64 cacheBudget = qint64{192} * 1024 * 1024;

    ~PreviewDocument() override;

    QUrl url() const;
    State state() const { return m_state; }
    // Empty until the document is ready.
    const QList<QSizeF>& pageSizes() const { return m_pageSizes; }
    // The page's latest rendering, at whatever width it was made; none when there is none.
    std::optional<QImage> page(int index);
    // Asks for these pages, in this order, `pixelWidth` pixels wide, in place of what was asked
    // before. Pages already kept at that width are not asked for again.
    void want(const QList<int>& pages, int pixelWidth);

signals:
    // The state changed, or a page arrived.
    void changed();

private:
    friend class PreviewService;
    PreviewDocument(PreviewService& service, std::shared_ptr<PreviewWork> work);

    void opened(std::optional<QList<QSizeF>> sizes);
    void pageArrived(int index, int pixelWidth, const QImage& image);
    void failed();
    void dropOverBudget();

    struct Kept {
        QImage image;
        int pixelWidth = 0;
        std::uint64_t lastUse = 0;
    };

    PreviewService& m_service;
    std::shared_ptr<PreviewWork> m_work;
    State m_state = State::loading;
    QList<QSizeF> m_pageSizes;
    std::map<int, Kept> m_pages;
    qint64 m_keptBytes = 0;
    std::uint64_t m_uses = 0;
};

}  // namespace korvane::reader

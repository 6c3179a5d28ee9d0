#include "import/reader/PreviewDocument.h"

#include "import/reader/PreviewService.h"

namespace korvane::reader {

PreviewDocument::PreviewDocument(PreviewService& service, std::shared_ptr<PreviewWork> work)
    : m_service(service), m_work(std::move(work)) {}

PreviewDocument::~PreviewDocument() {
    m_service.release(m_work);
}

QUrl PreviewDocument::url() const {
    return m_work->url;
}

std::optional<QImage> PreviewDocument::page(int index) {
    const auto kept = m_pages.find(index);
    if (kept == m_pages.end()) {
        return std::nullopt;
    }
    kept->second.lastUse = ++m_uses;
    return kept->second.image;
}

void PreviewDocument::want(const QList<int>& pages, int pixelWidth) {
    if (m_state != State::ready || pixelWidth < 1) {
        return;
    }
    QList<int> missing;
    for (const int index : pages) {
        const auto kept = m_pages.find(index);
        const bool keptAtWidth = kept != m_pages.end() && kept->second.pixelWidth == pixelWidth;
        if (index >= 0 && index < m_pageSizes.size() && !keptAtWidth && !missing.contains(index)) {
            missing.append(index);
        }
    }
    {
        const std::lock_guard lock(m_service.m_mutex);
        missing.removeIf([&](int index) {
            const auto underway = m_work->underway.find(index);
            return underway != m_work->underway.end() && underway->second == pixelWidth;
        });
        m_work->wanted = missing;
        m_work->pixelWidth = pixelWidth;
    }
    m_service.wantChanged();
}

void PreviewDocument::opened(std::optional<QList<QSizeF>> sizes) {
    if (m_state != State::loading) {
        return;
    }
    if (!sizes) {
        failed();
        return;
    }
    m_pageSizes = *sizes;
    m_state = State::ready;
    emit changed();
}

void PreviewDocument::pageArrived(int index, int pixelWidth, const QImage& image) {
    if (m_state != State::ready) {
        return;
    }
    Kept& kept = m_pages[index];
    m_keptBytes -= kept.image.sizeInBytes();
    kept = Kept{image, pixelWidth, ++m_uses};
    m_keptBytes += image.sizeInBytes();
    dropOverBudget();
    emit changed();
}

void PreviewDocument::failed() {
    if (m_state == State::failed) {
        return;
    }
    m_state = State::failed;
    m_pageSizes.clear();
    m_pages.clear();
    m_keptBytes = 0;
    emit changed();
}

void PreviewDocument::dropOverBudget() {
    while (m_keptBytes > cacheBudget && m_pages.size() > 1) {
        auto oldest = m_pages.begin();
        for (auto at = m_pages.begin(); at != m_pages.end(); ++at) {
            if (at->second.lastUse < oldest->second.lastUse) {
                oldest = at;
            }
        }
        m_keptBytes -= oldest->second.image.sizeInBytes();
        m_pages.erase(oldest);
    }
}

}  // namespace korvane::reader

/*
 * Chooses how to show a file by its name first: a PDF gets its pages view at once, within the
 * constructor, and never emits loaded(). Any other file starts as Kind::loading while load() runs
 * on the decoding thread and tries the bytes as an image, then as UTF-8 text. The result returns
 * through a future watcher to the window's thread, where showLoaded() sets the kind, adds the
 * matching widget and emits loaded(). Widgets are touched on the window's thread alone.
 */
#include "main_window/sheets/SourcePreview.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "files/BoundedFiles.h"
#include "files/ImageLoading.h"
#include "import/TextDecoding.h"
#include "import/reader/PreviewService.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/sheets/PreviewPagesView.h"
#include "main_window/sheets/SheetParts.h"
#include "records/Localization.h"

namespace korvane {

namespace {

std::optional<QImage> decodedImage(const QUrl& url) {
    const std::optional<QByteArray> bytes =
        ImportService::readFileQuietly(url, SourcePreview::fileLimit);
    if (!bytes) {
        return std::nullopt;
    }
    // A decoder that throws and one that returns a null image end alike, as no image, so load()
    // can go on to try the file as text.
    try {
        const QImage image = ImportService::loadImage(*bytes);
        if (image.isNull()) {
            return std::nullopt;
        }
        // Scaled once, smoothly, rather than on every paint.
        return image.scaledToWidth(SourcePreview::shownImageWidth(image.width()),
                                   Qt::SmoothTransformation);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Previews are decoded on a thread of their own, outside the global pool: Qt scales and
// converts large images in parallel over the global pool, but never from one of its own threads.
QThreadPool& decodingThreads() {
    static QThreadPool* pool = [] {
        auto* threads = new QThreadPool(QCoreApplication::instance());
        // With one thread, previews decode one after another, so a quick run through many sources
        // holds at most one image in decoding.
        threads->setMaxThreadCount(1);
        return threads;
    }();
    return *pool;
}

}  // namespace

QPlainTextEdit* readOnlyTextView(const QString& text, QWidget* parent) {
    auto* view = new QPlainTextEdit(parent);
    // setReadOnly() resets the interaction flags, so it has to come before they are set.
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setFont(monospacedBody());
    view->setPlainText(text);
    return view;
}

SourcePreview::SourcePreview(const QUrl& url, LanguageStore& language,
                             reader::PreviewService* previews, QWidget* parent)
    : QWidget(parent), m_url(url) {
    setObjectName(QStringLiteral("sourcePreview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (isPdfName(url)) {
        showPdf(previews);
        return;
    }
    // The window never waits for a file to be read or an image to be decoded. The watcher goes
    // with the preview, so a result that comes after it is dropped.
    auto* watcher = new QFutureWatcher<Loaded>(this);
    connect(watcher, &QFutureWatcher<Loaded>::finished, this, [this, watcher, &language] {
        showLoaded(watcher->result(), language);
        watcher->deleteLater();
    });
    // The finished signal is connected before the future is set, so a fast read cannot end
    // unnoticed. The task takes a copy of the URL and calls a static method, so it does not depend
    // on the widget still being alive.
    watcher->setFuture(QtConcurrent::run(&decodingThreads(), [url] { return load(url); }));
}

SourcePreview::~SourcePreview() = default;

std::shared_ptr<reader::PreviewDocument> SourcePreview::pdfDocument() const {
    return m_pagesView != nullptr ? m_pagesView->sharedDocument() : nullptr;
}

bool SourcePreview::isPdfName(const QUrl& url) {
    return QFileInfo(url.path()).suffix().toLower() == QLatin1String("pdf");
}

int SourcePreview::shownImageWidth(int imageWidth) {
    // Small images are enlarged and large ones reduced: a width of 300 gives 650, 1200 stays 1200,
    // and 4000 gives 1900.
    return std::clamp(imageWidth, narrowestImage, widestImage);
}

SourcePreview::Loaded SourcePreview::load(const QUrl& url) {
    Loaded loaded;
    loaded.image = decodedImage(url);
    if (!loaded.image) {
        // The file is read a second time under the text limit. If this read or the decoding fails,
        // both members stay empty and showLoaded() reports the preview as unavailable.
        const std::optional<QByteArray> bytes = ImportService::readFileQuietly(url, textLimit);
        loaded.text = bytes ? decodeUtf8(*bytes) : std::nullopt;
    }
    return loaded;
}

void SourcePreview::showPdf(reader::PreviewService* previews) {
    m_kind = Kind::pdf;
    m_pagesView = new PreviewPagesView(previews != nullptr ? previews->open(m_url) : nullptr, this);
    layout()->addWidget(m_pagesView);
}

void SourcePreview::showLoaded(const Loaded& content, LanguageStore& language) {
    if (content.image) {
        m_kind = Kind::image;
        m_imageLabel = new QLabel;
        m_imageLabel->setObjectName(QStringLiteral("sourceImage"));
        // The worker hands over a QImage because a QPixmap belongs to the window's thread.
        m_imageLabel->setPixmap(QPixmap::fromImage(*content.image));
        m_imageScroll = new QScrollArea(this);
        m_imageScroll->setObjectName(QStringLiteral("sourceImageScroll"));
        m_imageScroll->setWidget(m_imageLabel);
        m_imageScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout()->addWidget(m_imageScroll);
    } else {
        m_kind = content.text ? Kind::text : Kind::unavailable;
        m_textView = readOnlyTextView(
            content.text ? *content.text : localized("プレビューできません。"), this);
        m_textView->setObjectName(QStringLiteral("sourceTextPreview"));
        layout()->addWidget(m_textView);
        // Only the message is translated again; a file's own text must not be replaced when the
        // language changes.
        if (m_kind == Kind::unavailable) {
            whenLanguageChanges(language, this, [this] {
                m_textView->setPlainText(localized("プレビューできません。"));
            });
        }
    }
    emit loaded();
}

}  // namespace korvane

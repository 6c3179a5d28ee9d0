#include "main_window/sheets/SourcePreview.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include "files/BoundedFiles.h"
#include "files/ImageLoading.h"
#include "import/TextDecoding.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/sheets/SheetParts.h"
#include "records/Localization.h"

namespace korvane {

namespace {

// A read that fails for any reason shows as nothing to preview, never as an error.
std::optional<QByteArray> readQuietly(const QUrl& url, qint64 limit) {
    try {
        return ImportService::readFile(url, limit);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

QPlainTextEdit* readOnlyTextView(const QString& text, QWidget* parent) {
    auto* view = new QPlainTextEdit(parent);
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setFont(monospacedBody(parent->font()));
    view->setPlainText(text);
    return view;
}

SourcePreview::SourcePreview(const QUrl& url, LanguageStore& language, QWidget* parent)
    : QWidget(parent), m_url(url) {
    setObjectName(QStringLiteral("sourcePreview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (isPdfName(url)) {
        showPdf();
    } else if (!showImage()) {
        showText();
        if (m_kind == Kind::unavailable) {
            whenLanguageChanges(language, this, [this] {
                m_textView->setPlainText(localized("プレビューできません。"));
            });
        }
    }
}

SourcePreview::~SourcePreview() {
    // The view lets go of the document before the document and its bytes go.
    if (m_pdfView != nullptr) {
        m_pdfView->setDocument(nullptr);
    }
}

bool SourcePreview::isPdfName(const QUrl& url) {
    return QFileInfo(url.path()).suffix().toLower() == QLatin1String("pdf");
}

int SourcePreview::shownImageWidth(int imageWidth) {
    return std::clamp(imageWidth, narrowestImage, widestImage);
}

void SourcePreview::showPdf() {
    m_kind = Kind::pdf;
    m_pdfView = new QPdfView(this);
    m_pdfView->setObjectName(QStringLiteral("sourcePdfView"));
    m_pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    m_pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    layout()->addWidget(m_pdfView);
    const std::optional<QByteArray> bytes = readQuietly(m_url, fileLimit);
    if (!bytes) {
        return;
    }
    m_bytes = *bytes;
    m_buffer = std::make_unique<QBuffer>(&m_bytes);
    m_buffer->open(QIODevice::ReadOnly);
    m_document = std::make_unique<QPdfDocument>();
    m_document->load(m_buffer.get());
    m_pdfView->setDocument(m_document.get());
}

bool SourcePreview::showImage() {
    const std::optional<QByteArray> bytes = readQuietly(m_url, fileLimit);
    if (!bytes) {
        return false;
    }
    QImage image;
    try {
        image = ImportService::loadImage(*bytes);
    } catch (const std::exception&) {
        return false;
    }
    if (image.isNull()) {
        return false;
    }
    m_kind = Kind::image;
    m_imageLabel = new QLabel;
    m_imageLabel->setObjectName(QStringLiteral("sourceImage"));
    // Scaled once, smoothly, rather than on every paint.
    m_imageLabel->setPixmap(QPixmap::fromImage(
        image.scaledToWidth(shownImageWidth(image.width()), Qt::SmoothTransformation)));
    m_imageScroll = new QScrollArea(this);
    m_imageScroll->setObjectName(QStringLiteral("sourceImageScroll"));
    m_imageScroll->setWidget(m_imageLabel);
    m_imageScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout()->addWidget(m_imageScroll);
    return true;
}

void SourcePreview::showText() {
    const std::optional<QByteArray> bytes = readQuietly(m_url, textLimit);
    std::optional<QString> text = bytes ? decodeUtf8(*bytes) : std::nullopt;
    m_kind = text ? Kind::text : Kind::unavailable;
    m_textView = readOnlyTextView(text ? *text : localized("プレビューできません。"), this);
    m_textView->setObjectName(QStringLiteral("sourceTextPreview"));
    layout()->addWidget(m_textView);
}

}  // namespace korvane

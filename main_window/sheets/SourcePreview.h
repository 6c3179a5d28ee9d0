#pragma once

#include <memory>
#include <optional>

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QUrl>
#include <QWidget>

#include "import/ImportItems.h"

namespace korvane {

class LanguageStore;
class PreviewPagesView;

namespace reader {
class PreviewDocument;
class PreviewService;
}  // namespace reader

// The stored copy of an imported file, read when the preview is made: a PDF's pages as a
// preview reader renders them, an image at a readable width, or the text of a UTF-8 file. The
// window's process decodes none of a PDF's bytes, and of an image only the raster formats the
// import reads, off the window's thread. Every read is bounded and refuses links, as the
// import's own reads do; nothing is ever written.
class SourcePreview : public QWidget {
    Q_OBJECT

public:
    // `loading` until a file that is not a PDF has been read and decoded.
    enum class Kind { pdf, image, text, unavailable, loading };

    // A preview reads a stored file within the import's own limits for it.
    static constexpr qint64 fileLimit = ImportService::otherFileLimit;
    static constexpr qint64 textLimit = ImportService::textFileLimit;
    static constexpr int narrowestImage = 650;
    static constexpr int widestImage = 1'900;

    // Without `previews` a PDF shows the empty view.
    SourcePreview(const QUrl& url, LanguageStore& language, reader::PreviewService* previews,
                  QWidget* parent = nullptr);
    ~SourcePreview() override;

    QUrl url() const { return m_url; }
    Kind kind() const { return m_kind; }
    // What each kind shows; null for the other kinds.
    std::shared_ptr<reader::PreviewDocument> pdfDocument() const;
    PreviewPagesView* pagesView() const { return m_pagesView; }
    QLabel* imageLabel() const { return m_imageLabel; }
    QPlainTextEdit* textView() const { return m_textView; }

    // A file name that previews as a PDF, whatever its content.
    static bool isPdfName(const QUrl& url);
    // The width at which an image of that width is shown.
    static int shownImageWidth(int imageWidth);

    // What a file that is not a PDF previews as: the image scaled to its shown width, else the
    // file's UTF-8 text, else neither. Reads and decodes; runs on any thread.
    struct Loaded {
        std::optional<QImage> image;
        std::optional<QString> text;
    };
    static Loaded load(const QUrl& url);

signals:
    // The image or text has been shown in place of the loading state.
    void loaded();

private:
    void showPdf(reader::PreviewService* previews);
    void showLoaded(const Loaded& content, LanguageStore& language);

    QUrl m_url;
    Kind m_kind = Kind::loading;
    PreviewPagesView* m_pagesView = nullptr;
    QScrollArea* m_imageScroll = nullptr;
    QLabel* m_imageLabel = nullptr;
    QPlainTextEdit* m_textView = nullptr;
};

// A read-only, selectable text in the monospaced body font, as the sources sheet shows read text.
QPlainTextEdit* readOnlyTextView(const QString& text, QWidget* parent);

}  // namespace korvane

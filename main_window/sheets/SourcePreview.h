#pragma once

#include <memory>

#include <QBuffer>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QUrl>
#include <QWidget>

namespace korvane {

class LanguageStore;

// The stored copy of an imported file, read once when the preview is made: a PDF in a scrolling
// PDF view, an image at a readable width, or the text of a UTF-8 file. Every read is bounded and
// refuses links, as the import's own reads do; nothing is ever written.
class SourcePreview : public QWidget {
    Q_OBJECT

public:
    enum class Kind { pdf, image, text, unavailable };

    static constexpr qint64 fileLimit = 150'000'000;
    static constexpr qint64 textLimit = 8'000'000;
    static constexpr int narrowestImage = 650;
    static constexpr int widestImage = 1'900;

    SourcePreview(const QUrl& url, LanguageStore& language, QWidget* parent = nullptr);
    ~SourcePreview() override;

    QUrl url() const { return m_url; }
    Kind kind() const { return m_kind; }
    // What each kind shows; null for the other kinds.
    QPdfDocument* document() const { return m_document.get(); }
    QPdfView* pdfView() const { return m_pdfView; }
    QLabel* imageLabel() const { return m_imageLabel; }
    QPlainTextEdit* textView() const { return m_textView; }

    // A file name that previews as a PDF, whatever its content.
    static bool isPdfName(const QUrl& url);
    // The width at which an image of that width is shown.
    static int shownImageWidth(int imageWidth);

private:
    void showPdf();
    bool showImage();
    void showText();

    QUrl m_url;
    Kind m_kind = Kind::unavailable;
    // The document reads from the buffer, which reads the bytes, for as long as the view shows it.
    QByteArray m_bytes;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfDocument> m_document;
    QPdfView* m_pdfView = nullptr;
    QScrollArea* m_imageScroll = nullptr;
    QLabel* m_imageLabel = nullptr;
    QPlainTextEdit* m_textView = nullptr;
};

// A read-only, selectable text in the monospaced body font, as the sources sheet shows read text.
QPlainTextEdit* readOnlyTextView(const QString& text, QWidget* parent);

}  // namespace korvane

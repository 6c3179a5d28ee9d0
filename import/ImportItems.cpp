#include "import/ImportItems.h"

#include <cerrno>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <QFileInfo>

#include "files/BoundedFiles.h"
#include "files/FolderListing.h"
#include "files/ImageLoading.h"
#include "import/PdfFile.h"
#include "import/SelectReading.h"
#include "import/TextDecoding.h"
#include "import/TextLines.h"
#include "import/recognition/TextRecognition.h"
#include "names/NameRows.h"
#include "platform/SystemError.h"
#include "records/AppFailure.h"
#include "records/Localization.h"
#include "records/PlatformWording.h"

namespace korvane {

bool arrayContainsString(const QString& text, const QStringList& list) {
    for (const QString& member : list) {
        if (member == text) {
            return true;
        }
    }
    return false;
}

namespace ImportService {

namespace {

const QStringList& textExtensions() {
    static const QStringList extensions = {QStringLiteral("txt"), QStringLiteral("csv"),
                                           QStringLiteral("tsv")};
    return extensions;
}

struct ItemKind {
    bool folder = false;
    bool regularFile = false;
    bool symbolicLink = false;
};

// The item itself, not what a link points to.
ItemKind itemKind(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        throw SystemError(errno, QFileInfo(path).fileName());
    }
    ItemKind kind;
    kind.folder = S_ISDIR(status.st_mode);
    kind.regularFile = S_ISREG(status.st_mode);
    kind.symbolicLink = S_ISLNK(status.st_mode);
    return kind;
}

QString lastPathComponent(const QString& path) {
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) {
        trimmed.chop(1);
    }
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

// The part of a file name after its last period; a name whose only period is
// its first character (".jpg") has none.
QString pathExtension(const QString& fileName) {
    const qsizetype period = fileName.lastIndexOf(QLatin1Char('.'));
    if (period <= 0) {
        return {};
    }
    return fileName.mid(period + 1);
}

TextRecord nameRecord(const QString& fileName) {
    TextRecord record;
    record.text = fileName;
    record.page = 1;
    record.ocr = false;
    record.authoritative = true;
    return record;
}

QString imageCaution() {
    return localized(
        "文字認識は名前の読み違い・読み落としが起こります。元の画像と枚数も見比べてください。");
}
QString pdfCaution() {
    return localized(
        "文字認識は名前の読み違い・読み落としが起こります。元のPDFと枚数も見比べてください。");
}
QString noNamesNotice() {
    return localized(
        "この形式でファイル名を認識できませんでした。ファイル名の設定を確認するか、手動で追加してください。");
}
QString tooManyItems() {
    return localized("一度に30ファイルまで追加できます。");
}
QString tooManyPhotos() {
    return localized("一度に照合できる写真は10万件までです。フォルダを分けて指定してください。");
}

void readText(SelectionSource& source, const QByteArray& bytes) {
    const std::optional<QString> text = decodeText(bytes);
    if (!text) {
        throw AppFailure(
            localized("テキストの文字コードを読めません。UTF-8で保存して取り込んでください。"));
    }
    source.originalText = *text;
    for (const QString& line : splitAtNewlines(*text)) {
        TextRecord record;
        record.text = line;
        record.page = 1;
        record.ocr = false;
        record.authoritative = false;
        source.records.append(record);
    }
}

// Reads each file as its item comes, in the calling thread.
class InProcessReader : public SelectReader {
public:
    InProcessReader(const NamingRule& rule, const CancellationCheck& isCancelled,
                    TextRecognizer* recognizer)
        : m_rule(rule), m_isCancelled(isCancelled), m_recognizer(recognizer) {}

    void startPdf(qsizetype position, const QByteArray& bytes, const QString&) override {
        const PdfFile file(bytes);
        checkPdfCanBeRead(file);
        SourceReading& reading = m_readings[position];
        for (int index = 0; index < file.pageCount(); ++index) {
            throwIfCancelled(m_isCancelled);
            const PdfPageReading page =
                readPdfPageAt(file, index, m_rule, recognizer(), m_isCancelled);
            reading.records.append(page.records);
            reading.notices.append(page.notices);
        }
    }
    void startImage(qsizetype position, const QByteArray& bytes, const QString&) override {
        m_readings[position].records = readListImage(bytes, m_rule, recognizer(), m_isCancelled);
    }
    QHash<qsizetype, SourceReading> finish() override { return m_readings; }

private:
    TextRecognizer& recognizer() {
        return m_recognizer != nullptr ? *m_recognizer : threadTextRecognizer();
    }
    const NamingRule& m_rule;
    const CancellationCheck& m_isCancelled;
    TextRecognizer* m_recognizer;
    QHash<qsizetype, SourceReading> m_readings;
};

// Everything of the import but the decoding of PDFs and images, which the reader does: the
// checks, the reads and their limits, folders, text files and dropped JPEG names, in item order.
void walkItems(const QList<QUrl>& items, bool jpegFilesAsNames, SelectReader& reader,
               const CancellationCheck& isCancelled, ImportResult& result) {
    if (items.isEmpty() || (items.size() > maximumItems && !jpegFilesAsNames)) {
        throw AppFailure(tooManyItems());
    }
    qint64 total = 0;
    int counted = 0;
    std::optional<qsizetype> jpegSource;

    for (const QUrl& item : items) {
        reader.advance();
        if (!isLocalFileURL(item)) {
            throw AppFailure(platformWording(PlatformText::fileOnThisComputer));
        }
        // Access to a file the user chose needs no grant here.
        throwIfCancelled(isCancelled);
        const QString path = item.toLocalFile();
        const ItemKind kind = itemKind(path);
        const QString name = lastPathComponent(path);
        const QString extension = pathExtension(name);
        const QString lowered = extension.toLower();

        if (jpegFilesAsNames && !kind.folder && jpegExtensions().contains(lowered)) {
            if (!kind.regularFile || kind.symbolicLink) {
                throw AppFailure(localized(
                    "ファイルを安全に開けません。リンクではなく元のファイルを指定してください。"));
            }
            if (!jpegSource) {
                SelectionSource source;
                source.label = QStringLiteral("JPEG");
                source.kind = QStringLiteral("jpeg");
                jpegSource = result.sources.size();
                result.sources.append(source);
            }
            SelectionSource& source = result.sources[*jpegSource];
            if (source.records.size() > maximumJpegNames - 1) {
                throw AppFailure(tooManyPhotos());
            }
            source.records.append(nameRecord(name));
            continue;
        }

        if (counted == maximumItems) {
            throw AppFailure(tooManyItems());
        }
        ++counted;

        if (kind.folder) {
            const QList<QUrl> files = scanFolder(item, jpegExtensions());
            if (files.isEmpty()) {
                throw AppFailure(localized("「{0}」にJPEGがありません。", name));
            }
            SelectionSource source;
            source.label = name;
            source.kind = QStringLiteral("folder");
            for (const QUrl& file : files) {
                source.records.append(nameRecord(lastPathComponent(file.toLocalFile())));
            }
            result.sources.append(source);
            continue;
        }

        const bool isText = arrayContainsString(lowered, textExtensions());
        const QByteArray bytes = readFile(item, isText ? textFileLimit : otherFileLimit);
        if (bytes.size() > totalBytesLimit - total) {
            throw AppFailure(
                localized("一度に取り込むファイルは合計350MB以内で指定してください。"));
        }
        total += bytes.size();

        SelectionSource source;
        source.label = name;
        const qsizetype position = result.sources.size();
        if (lowered == QStringLiteral("pdf")) {
            source.kind = QStringLiteral("pdf");
            reader.startPdf(position, bytes, name);
        } else if (isText) {
            source.kind = QStringLiteral("text");
            readText(source, bytes);
        } else {
            source.kind = QStringLiteral("image");
            reader.startImage(position, bytes, name);
        }
        result.attachments.insert(source.id, ImportAttachment{bytes, extension});
        result.sources.append(source);
    }
}

}  // namespace

const QSet<QString>& jpegExtensions() {
    static const QSet<QString> extensions = {QStringLiteral("jpg"), QStringLiteral("jpeg")};
    return extensions;
}

ImportResult importItems(const QList<QUrl>& items, const NamingRule& rule, bool jpegFilesAsNames,
                         const CancellationCheck& isCancelled, TextRecognizer* recognizer) {
    InProcessReader reader(rule, isCancelled, recognizer);
    return importItems(items, rule, jpegFilesAsNames, reader, isCancelled);
}

ImportResult importItems(const QList<QUrl>& items, const NamingRule& rule, bool jpegFilesAsNames,
                         SelectReader& reader, const CancellationCheck& isCancelled) {
    ImportResult result;
    try {
        walkItems(items, jpegFilesAsNames, reader, isCancelled, result);
    } catch (...) {
        // A failure found here waits for the readings of earlier items, which fail first.
        reader.finish();
        throw;
    }
    const QHash<qsizetype, SourceReading> readings = reader.finish();
    for (auto reading = readings.begin(); reading != readings.end(); ++reading) {
        SelectionSource& source = result.sources[reading.key()];
        source.records = reading->records;
        if (source.kind == QStringLiteral("pdf")) {
            source.notices = reading->notices;
            source.notices.append(pdfCaution());
        } else {
            source.notices = {imageCaution()};
        }
    }

    for (SelectionSource& source : result.sources) {
        const QList<NameEntry> entries = makeEntries(source, rule);
        if (entries.isEmpty()) {
            source.notices.append(noNamesNotice());
        }
        result.entries.append(entries);
    }
    return result;
}

}  // namespace ImportService

}  // namespace korvane

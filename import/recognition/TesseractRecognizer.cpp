#include "import/recognition/TesseractRecognizer.h"

#include <algorithm>
#include <cmath>

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <QPainter>
#include "import/recognition/Deskew.h"
#include "import/recognition/InkProfile.h"
#include "import/recognition/ReadLine.h"

namespace korvane {

namespace {

// Lines lower than this fraction of the image height are dropped, as a minimum text height asks.
constexpr double minimumTextHeight = 0.0015;

// The characters photo file names are made of; a restricted re-read cannot turn "_" into a space
// or "0" into "O" in a way the alphabet does not allow.
constexpr const char* fileNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-.";

// Lines of text lower than this (pixels) are read from an enlarged copy of the image, within a
// size the engine still handles quickly.
constexpr double smallTextHeight = 24.0;
constexpr double largestEnlargedImage = 24e6;

// Pauses in the ink at least this wide (in line heights) separate words when a line is re-read.
constexpr double wideSpace = 0.36;
constexpr double narrowSpace = 0.26;

// A line is re-read enlarged so that its text is about this tall; LSTM models read best there.
constexpr double rereadTextHeight = 48.0;

QImage greyOnWhite(const QImage& image) {
    if (!image.hasAlphaChannel()) {
        return image.convertToFormat(QImage::Format_Grayscale8);
    }
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat.convertToFormat(QImage::Format_Grayscale8);
}

// The words of the line the iterator stands at, leaving it at its last word.
ReadLine wordsOfLine(tesseract::ResultIterator& it) {
    ReadLine line;
    do {
        int left = 0, top = 0, right = 0, bottom = 0;
        char* text = it.Empty(tesseract::RIL_WORD) ? nullptr : it.GetUTF8Text(tesseract::RIL_WORD);
        if (text != nullptr) {
            it.BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom);
            line.words.push_back(
                {QString::fromUtf8(text), QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))});
            delete[] text;
        }
        if (it.IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD)) {
            break;
        }
    } while (it.Next(tesseract::RIL_WORD));
    return line;
}

QString lineText(char* utf8) {
    if (utf8 == nullptr) {
        return {};
    }
    QString text = QString::fromUtf8(utf8).trimmed();
    delete[] utf8;
    return text;
}

}  // namespace

struct TesseractRecognizer::Line {
    QRect box;  // pixels, origin at the top left
    RecognizedCandidate candidate;
    // The ink of the line's area, kept for the checks of a second reading.
    InkProfile ink;
};

TesseractRecognizer::TesseractRecognizer() : m_api(std::make_unique<tesseract::TessBaseAPI>()) {
    setMsgSeverity(L_SEVERITY_NONE);
    // Nothing is logged: the engine's own chatter goes nowhere.
    m_api->SetVariable("debug_file", "/dev/null");
    std::vector<std::string> names = {"load_system_dawg", "load_freq_dawg",    "load_punc_dawg",
                                      "load_number_dawg", "load_unambig_dawg", "load_bigram_dawg",
                                      "debug_file"};
    std::vector<std::string> values = {"0", "0", "0", "0", "0", "0", "/dev/null"};
    if (m_api->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) !=
        0) {
        throw RecognitionError(RecognitionFailure::engineUnavailable);
    }
    m_api->SetVariable("debug_file", "/dev/null");
    m_api->SetVariable("user_defined_dpi", "300");
    m_api->SetVariable("tessedit_do_invert", "1");
}

TesseractRecognizer::~TesseractRecognizer() {
    m_api->End();
}

std::vector<TesseractRecognizer::Line> TesseractRecognizer::readSparse(const QImage& grey) {
    m_api->SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
    m_api->SetVariable("tessedit_char_whitelist", "");
    m_api->SetImage(grey.constBits(), grey.width(), grey.height(), 1,
                    static_cast<int>(grey.bytesPerLine()));
    if (m_api->Recognize(nullptr) != 0) {
        m_api->Clear();
        throw RecognitionError(RecognitionFailure::imageUnreadable);
    }
    std::vector<Line> lines;
    std::unique_ptr<tesseract::ResultIterator> it(m_api->GetIterator());
    const double minimumHeight = minimumTextHeight * grey.height();
    if (it) {
        do {
            if (it->Empty(tesseract::RIL_TEXTLINE)) {
                continue;
            }
            int left = 0, top = 0, right = 0, bottom = 0;
            if (!it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom)) {
                continue;
            }
            if (bottom - top < minimumHeight) {
                continue;
            }
            const QRect box(QPoint(left, top), QPoint(right - 1, bottom - 1));
            RecognizedCandidate candidate;
            candidate.confidence =
                std::clamp(it->Confidence(tesseract::RIL_TEXTLINE) / 100.0F, 0.0F, 1.0F);
            ReadLine read = wordsOfLine(*it);
            // The engine's model seldom reads an underscore; the ink still has it.
            InkProfile ink(grey, lineArea(grey, box));
            restoreUnderscoresFromInk(read, ink);
            candidate.string = read.text().trimmed();
            if (!candidate.string.isEmpty()) {
                lines.push_back(Line{box, std::move(candidate), std::move(ink)});
            }
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    m_api->Clear();
    return lines;
}

std::optional<RecognizedCandidate> TesseractRecognizer::readSingleLine(const QImage& grey,
                                                                       bool restricted) {
    m_api->SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    m_api->SetVariable("tessedit_char_whitelist", restricted ? fileNameCharacters : "");
    m_api->SetImage(grey.constBits(), grey.width(), grey.height(), 1,
                    static_cast<int>(grey.bytesPerLine()));
    std::optional<RecognizedCandidate> result;
    if (m_api->Recognize(nullptr) == 0) {
        RecognizedCandidate candidate;
        candidate.string = lineText(m_api->GetUTF8Text());
        candidate.confidence = std::clamp(m_api->MeanTextConf() / 100.0F, 0.0F, 1.0F);
        if (!candidate.string.isEmpty()) {
            result = candidate;
        }
    }
    m_api->Clear();
    m_api->SetVariable("tessedit_char_whitelist", "");
    return result;
}

QImage TesseractRecognizer::enlarged(const QImage& grey, const QRect& crop, double scale) {
    const int pad = static_cast<int>(std::ceil(rereadTextHeight / 2));
    const QSize scaled(std::max(1, static_cast<int>(crop.width() * scale)),
                       std::max(1, static_cast<int>(crop.height() * scale)));
    QImage canvas(scaled + QSize(2 * pad, 2 * pad), QImage::Format_Grayscale8);
    // The crop's own background (light or dark) continues into the padding.
    const QRgb corner = grey.pixel(crop.topLeft());
    canvas.fill(QColor::fromRgb(corner));
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(pad, pad), scaled), grey, crop);
    painter.end();
    return canvas;
}

QRect TesseractRecognizer::lineArea(const QImage& grey, const QRect& box) {
    const int height = std::max(1, box.height());
    const int margin = std::max(2, height / 4);
    // The engine's box leaves out an underscore it did not read, and names start with one; an
    // underscore hangs about a third of a capital's height below the baseline.
    const int reach = std::max(4, height);
    const int below = std::max(3, height * 45 / 100);
    return box.adjusted(-reach, -margin, reach, below).intersected(grey.rect());
}

std::optional<RecognizedCandidate> TesseractRecognizer::rereadLine(const QImage& grey,
                                                                   const QRect& box,
                                                                   const InkProfile& ink,
                                                                   double spaceWidth) {
    const int height = std::max(1, box.height());
    const int margin = std::max(2, height / 4);
    const QRect line = lineArea(grey, box);
    if (line.isEmpty()) {
        return std::nullopt;
    }
    const double scale = std::clamp(rereadTextHeight / height, 1.0, 6.0);
    // An underscore is ink, so "_0928_0001" stays one run even where the engine lost the
    // underscore and read two words; the runs are split where a space pauses the ink.
    const auto runs = ink.runs(std::max(2, static_cast<int>(height * spaceWidth)));
    if (runs.empty()) {
        return std::nullopt;
    }
    QStringList words;
    float confidence = 1.0F;
    for (const auto& [first, last] : runs) {
        const QRect word =
            QRect(QPoint(first - margin, line.top()), QPoint(last + margin, line.bottom()))
                .intersected(line);
        const auto reading = readSingleLine(enlarged(grey, word, scale), true);
        if (!reading) {
            continue;
        }
        QString text = reading->string;
        text.remove(QLatin1Char(' '));
        text = ink.restoreUnderscores(text, first, last);
        // A bullet dash run into the underscore of the name after it.
        if (text.startsWith(QStringLiteral("-_")) || text.startsWith(QStringLiteral("~_"))) {
            words.append(QStringLiteral("-"));
            text = text.mid(1);
        }
        if (text.isEmpty()) {
            continue;
        }
        words.append(text);
        confidence = std::min(confidence, reading->confidence);
    }
    if (words.isEmpty()) {
        return std::nullopt;
    }
    return RecognizedCandidate{words.join(QLatin1Char(' ')), confidence};
}

std::vector<TextObservation> TesseractRecognizer::recognize(const QImage& image,
                                                            RecognitionKind kind,
                                                            const ReadingJudge& judge) {
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        throw RecognitionError(RecognitionFailure::imageEmpty);
    }
    const QImage original = greyOnWhite(image);
    // A photographed or scanned list is often turned a little; the engine and the underscore
    // check both read level lines better.
    const double slant = kind == RecognitionKind::wholeImage ? textSlant(original) : 0.0;
    LevelledImage level =
        slant != 0 ? levelled(original, slant) : LevelledImage{original, QTransform()};
    std::vector<Line> lines = readSparse(level.image);
    // Small text is read again from an enlarged copy: the engine misreads digits below about
    // 20 pixels.
    if (kind == RecognitionKind::wholeImage && !lines.empty()) {
        std::vector<int> heights;
        for (const Line& line : lines) {
            heights.push_back(line.box.height());
        }
        std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
        const int typical = heights[heights.size() / 2];
        const double factor = typical > 0 ? std::min(3.0, smallTextHeight / typical) : 1.0;
        const double pixels = static_cast<double>(level.image.width()) * level.image.height();
        if (factor >= 1.4 && pixels * factor * factor <= largestEnlargedImage) {
            const QImage enlargedImage = level.image.scaled(
                qRound(level.image.width() * factor), qRound(level.image.height() * factor),
                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            level.toOriginal =
                QTransform::fromScale(double(level.image.width()) / enlargedImage.width(),
                                      double(level.image.height()) / enlargedImage.height()) *
                level.toOriginal;
            level.image = enlargedImage;
            lines = readSparse(level.image);
        }
    }
    const QImage& grey = level.image;
    if (judge) {
        for (Line& line : lines) {
            const QString& first = line.candidate.string;
            const InkProfile& ink = line.ink;
            const QRect& area = ink.area();
            // The ink shows more underscores than the reading has: one was lost.
            const bool lostUnderscore =
                static_cast<qsizetype>(ink.underscores(area.left(), area.right()).size()) >
                first.count(QLatin1Char('_'));
            if (!lostUnderscore && !judge.needsSecondReading(first)) {
                continue;
            }
            std::optional<RecognizedCandidate> second = rereadLine(grey, line.box, ink, wideSpace);
            if (second && kind == RecognitionKind::wholeImage &&
                judge.needsSecondReading(second->string)) {
                // Blurred or small text closes the spaces between names: split at narrower ones.
                const auto narrower = rereadLine(grey, line.box, ink, narrowSpace);
                if (narrower && judge.score(narrower->string) > judge.score(second->string)) {
                    second = narrower;
                }
            }
            if (!second) {
                continue;
            }
            const int before = judge.score(first);
            const int after = judge.score(second->string);
            if (after > before ||
                (lostUnderscore && after == before && after > 0 &&
                 second->string.count(QLatin1Char('_')) > first.count(QLatin1Char('_')))) {
                line.candidate = *second;
            }
        }
    }
    const double width = original.width();
    const double height = original.height();
    std::vector<TextObservation> observations;
    observations.reserve(lines.size());
    for (Line& line : lines) {
        line.box = level.toOriginal.mapRect(line.box).intersected(original.rect());
        TextObservation observation;
        const double x = line.box.x() / width;
        const double w = (line.box.width()) / width;
        const double h = (line.box.height()) / height;
        const double y = 1.0 - (line.box.y() + line.box.height()) / height;
        observation.boundingBox = QRectF(x, y, w, h);
        observation.topCandidate = line.candidate;
        observations.push_back(std::move(observation));
    }
    return observations;
}

TextRecognizer& threadTextRecognizer() {
    thread_local std::unique_ptr<TesseractRecognizer> recognizer;
    if (!recognizer) {
        recognizer = std::make_unique<TesseractRecognizer>();
    }
    return *recognizer;
}

}  // namespace korvane

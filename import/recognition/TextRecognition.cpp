#include "import/recognition/TextRecognition.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "names/NameEngine.h"
#include "names/NameRows.h"
#include "platform/UnicodeText.h"
#include "records/AppFailure.h"
#include "records/Localization.h"

namespace korvane {

namespace {

constexpr int rereadNumbers = 3;
constexpr double firstStageMaximumHeight = 42;
constexpr double firstStageHorizontalMargin = 3;
constexpr double firstStageVerticalMargin = 4;
constexpr double firstStageTargetHeight = 140;
constexpr double firstStageMinimumScale = 2;
constexpr double firstStageMaximumScale = 8;
constexpr double secondStageMaximumWidth = 4000;
constexpr double secondStageMaximumHeight = 512;
constexpr double rowTolerance = 0.012;

struct CropSetting {
    double horizontalMargin;
    double verticalMargin;
    double maximumScale;
};
constexpr CropSetting secondStageSettings[] = {{8, 4, 3}, {12, 8, 4}};

int numberCount(const QString& text) {
    int count = 0;
    for (char32_t scalar : text.toUcs4()) {
        if (hasNumericValue(scalar)) {
            ++count;
        }
    }
    return count;
}

bool nameFitsRule(const QString& name, const NamingRule& rule, const QStringList& templates) {
    const QString normalised = normalizeName(name);
    return std::any_of(templates.begin(), templates.end(), [&](const QString& templateText) {
        return templateMatches(templateText, rule.caseSensitive, normalised);
    });
}

bool satisfiesRule(const QString& text, const NamingRule& rule, const QStringList& templates) {
    const auto names = extractNames(text, rule, true, false);
    if (names.empty()) {
        return false;
    }
    if (rule.profile == NameProfile::extensionOnly) {
        return true;
    }
    return std::all_of(names.begin(), names.end(), [&](const ExtractedName& extracted) {
        return nameFitsRule(extracted.name, rule, templates);
    });
}

int sureNameCount(const QString& text, const NamingRule& rule) {
    const auto names = extractNames(text, rule, false, false);
    return static_cast<int>(std::count_if(names.begin(), names.end(),
                                          [](const ExtractedName& n) { return !n.needsReview; }));
}

// How the engine may choose between its own readings of a line: by the names of the rule's form
// that each reading holds, so a reading that keeps "_" and the spaces between names wins.
ReadingJudge judgeFor(const NamingRule& rule, const QStringList& templates) {
    ReadingJudge judge;
    // Doubtful: a line that should hold a name but breaks the rule, or that keeps digits outside
    // the names found in it (a name the engine split where it lost an underscore).
    judge.needsSecondReading = [rule, templates](const QString& text) {
        const int numbers = numberCount(text);
        if (numbers < rereadNumbers) {
            return false;
        }
        if (!satisfiesRule(text, rule, templates)) {
            return true;
        }
        int inNames = 0;
        for (const ExtractedName& extracted : extractNames(text, rule, true, false)) {
            inNames += numberCount(extracted.name);
        }
        return numbers - inNames >= rereadNumbers;
    };
    judge.score = [rule, templates](const QString& text) {
        const auto names = extractNames(text, rule, false, false);
        int score = 0;
        for (const ExtractedName& extracted : names) {
            if (extracted.needsReview) {
                continue;
            }
            if (rule.profile == NameProfile::extensionOnly ||
                nameFitsRule(extracted.name, rule, templates)) {
                ++score;
            }
        }
        return score;
    };
    return judge;
}

struct CropReading {
    QString text;
    std::optional<float> firstConfidence;  // of the first observation, when it has a candidate
    std::optional<float> lowestConfidence;
};

std::optional<CropReading> readCrop(const QImage& image, const QRect& crop, double scale,
                                    TextRecognizer& recognizer, const ReadingJudge& judge) {
    const QImage bitmap = ImportService::renderCrop(image, crop, scale);
    if (bitmap.isNull()) {
        return std::nullopt;
    }
    std::vector<TextObservation> observations;
    try {
        observations =
            ImportService::makeTextRequest(bitmap, recognizer, RecognitionKind::lineCrop, judge);
    } catch (const RecognitionError&) {
        return std::nullopt;
    }
    CropReading reading;
    QStringList parts;
    for (size_t i = 0; i < observations.size(); ++i) {
        const auto& candidate = observations[i].topCandidate;
        if (!candidate) {
            continue;
        }
        if (i == 0) {
            reading.firstConfidence = candidate->confidence;
        }
        reading.lowestConfidence = std::min(
            reading.lowestConfidence.value_or(candidate->confidence), candidate->confidence);
        parts.append(candidate->string);
    }
    reading.text = parts.join(QLatin1Char(' '));
    return reading;
}

bool comesBefore(const RecognisedLine& a, const RecognisedLine& b) {
    if (std::abs(a.bottom - b.bottom) < rowTolerance) {
        return a.left < b.left;
    }
    return a.bottom > b.bottom;
}

}  // namespace

void sortLinesInReadingOrder(std::vector<RecognisedLine>& lines) {
    for (size_t i = 1; i < lines.size(); ++i) {
        for (size_t j = i; j > 0 && comesBefore(lines[j], lines[j - 1]); --j) {
            std::swap(lines[j], lines[j - 1]);
        }
    }
}

namespace ImportService {

std::vector<TextObservation> makeTextRequest(const QImage& image, TextRecognizer& recognizer,
                                             RecognitionKind kind, const ReadingJudge& judge) {
    return recognizer.recognize(image, kind, judge);
}

QRectF pixelRect(const QRectF& box, const QSize& imageSize) {
    const double width = imageSize.width();
    const double height = imageSize.height();
    return QRectF(box.x() * width, (1.0 - (box.y() + box.height())) * height, box.width() * width,
                  box.height() * height);
}

std::optional<QRect> cropRect(const QRectF& pixelBox, double horizontalMargin,
                              double verticalMargin, const QSize& imageSize) {
    const double left = std::max(0.0, pixelBox.x() - horizontalMargin);
    const double top = std::max(0.0, pixelBox.y() - verticalMargin);
    const double right =
        std::min<double>(imageSize.width(), pixelBox.x() + pixelBox.width() + horizontalMargin);
    const double bottom =
        std::min<double>(imageSize.height(), pixelBox.y() + pixelBox.height() + verticalMargin);
    if (!(right > left) || !(bottom > top)) {
        return std::nullopt;
    }
    const int x0 = static_cast<int>(std::floor(left));
    const int y0 = static_cast<int>(std::floor(top));
    const int x1 = static_cast<int>(std::ceil(right));
    const int y1 = static_cast<int>(std::ceil(bottom));
    if (x1 <= x0 || y1 <= y0) {
        return std::nullopt;
    }
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

QImage renderCrop(const QImage& image, const QRect& crop, double scale) {
    const double width = std::trunc(crop.width() * scale);
    const double height = std::trunc(crop.height() * scale);
    if (!std::isfinite(width) || !std::isfinite(height) || width > 1e6 || height > 1e6) {
        return {};
    }
    const QSize size(std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height)));
    QImage bitmap(size, QImage::Format_RGB32);
    if (bitmap.isNull()) {
        return {};
    }
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), image, crop);
    painter.end();
    return bitmap;
}

QList<TextRecord> recognizeText(const QImage& image, qint64 page, const NamingRule& rule,
                                const CancellationCheck& isCancelled) {
    return recognizeText(image, page, rule, threadTextRecognizer(), isCancelled);
}

QList<TextRecord> recognizeText(const QImage& image, qint64 page, const NamingRule& rule,
                                TextRecognizer& recognizer, const CancellationCheck& isCancelled) {
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        throw AppFailure(localized("画像の文字認識を準備できません。"));
    }
    const QStringList templates = ruleTemplates(rule);
    const ReadingJudge judge = judgeFor(rule, templates);
    const std::vector<TextObservation> observations =
        makeTextRequest(image, recognizer, RecognitionKind::wholeImage, judge);
    const QSize imageSize = image.size();

    std::vector<RecognisedLine> lines;
    for (const TextObservation& observation : observations) {
        if (!observation.topCandidate) {
            continue;
        }
        QString text = observation.topCandidate->string;
        float confidence = observation.topCandidate->confidence;
        const QRectF box = pixelRect(observation.boundingBox, imageSize);

        if (!satisfiesRule(text, rule, templates) && numberCount(text) >= rereadNumbers &&
            box.height() < firstStageMaximumHeight) {
            if (const auto crop = cropRect(box, firstStageHorizontalMargin,
                                           firstStageVerticalMargin, imageSize)) {
                const double scale = std::clamp(firstStageTargetHeight / crop->height(),
                                                firstStageMinimumScale, firstStageMaximumScale);
                if (const auto reading = readCrop(image, *crop, scale, recognizer, judge)) {
                    if (!reading->text.isEmpty() &&
                        sureNameCount(reading->text, rule) > sureNameCount(text, rule)) {
                        text = reading->text;
                        confidence = reading->firstConfidence.value_or(confidence);
                    }
                }
            }
        }

        if (rule.profile != NameProfile::extensionOnly && numberCount(text) >= rereadNumbers &&
            !satisfiesRule(text, rule, templates)) {
            QStringList readings;
            std::vector<float> cropConfidences;
            for (const CropSetting& setting : secondStageSettings) {
                throwIfCancelled(isCancelled);
                const auto crop =
                    cropRect(box, setting.horizontalMargin, setting.verticalMargin, imageSize);
                if (!crop) {
                    continue;
                }
                const double scale =
                    std::min({setting.maximumScale, secondStageMaximumWidth / crop->width(),
                              secondStageMaximumHeight / crop->height()});
                const auto reading = readCrop(image, *crop, scale, recognizer, judge);
                if (!reading) {
                    continue;
                }
                readings.append(reading->text);
                if (reading->lowestConfidence) {
                    cropConfidences.push_back(*reading->lowestConfidence);
                }
            }
            if (const auto agreed = agreedNames(readings, rule)) {
                text = *agreed;
                if (!cropConfidences.empty()) {
                    confidence = *std::min_element(cropConfidences.begin(), cropConfidences.end());
                }
            }
        }

        RecognisedLine line;
        line.bottom = observation.boundingBox.y();
        line.left = observation.boundingBox.x();
        line.record.text = text;
        line.record.page = page;
        line.record.ocr = true;
        line.record.authoritative = false;
        line.record.confidence = confidence;
        lines.push_back(std::move(line));
    }

    sortLinesInReadingOrder(lines);
    QList<TextRecord> records;
    records.reserve(lines.size());
    for (RecognisedLine& line : lines) {
        records.push_back(std::move(line.record));
    }
    return records;
}

}  // namespace ImportService

}  // namespace korvane

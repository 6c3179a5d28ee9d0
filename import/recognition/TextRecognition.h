#pragma once

#include <optional>
#include <vector>

#include <QImage>
#include <QRect>

#include "import/recognition/Cancellation.h"
#include "import/recognition/TextRecognizer.h"
#include "records/NamingRule.h"
#include "records/TextRecord.h"

namespace korvane {

// One kept line while a picture is read: where it stands (normalised, origin lower left) and what
// it became.
struct RecognisedLine {
    double bottom = 0;
    double left = 0;
    TextRecord record;
    bool operator==(const RecognisedLine&) const = default;
};

// Reading order: rows from the top down, each row from left to right. The rule is not a strict
// weak order (lines on a slanting row chain across the row tolerance), so the lines are always
// put in order by insertion, whose result is fixed for every input.
void sortLinesInReadingOrder(std::vector<RecognisedLine>& lines);

namespace ImportService {

// One recognition of a whole image; the engine's error passes unchanged.
std::vector<TextObservation> makeTextRequest(const QImage& image, TextRecognizer& recognizer,
                                             RecognitionKind kind = RecognitionKind::wholeImage,
                                             const ReadingJudge& judge = {});

// The lines of a picture as recognised records in reading order, each line that should hold a
// name under the rule but does not read again from enlarged crops. Throws AppFailure when the
// image has no bitmap, the engine's error of the first recognition, and TaskCancelled when asked
// to stop before a second-stage crop.
QList<TextRecord> recognizeText(const QImage& image, qint64 page, const NamingRule& rule,
                                TextRecognizer& recognizer,
                                const CancellationCheck& isCancelled = {});
// The same with the calling thread's engine.
QList<TextRecord> recognizeText(const QImage& image, qint64 page, const NamingRule& rule,
                                const CancellationCheck& isCancelled = {});

// Geometry of the re-reading crops, exposed for their tests.
// The pixel rectangle (origin top left) of a normalised box (origin lower left).
QRectF pixelRect(const QRectF& normalisedBox, const QSize& imageSize);
// The pixel rectangle grown by the margins, cut to the image and rounded outward; none when
// nothing of it is left.
std::optional<QRect> cropRect(const QRectF& pixelBox, double horizontalMargin,
                              double verticalMargin, const QSize& imageSize);
// The crop drawn stretched over a white RGB bitmap of its size times the scale (each side cut to
// a whole number, at least 1); a null image when the bitmap cannot be made.
QImage renderCrop(const QImage& image, const QRect& crop, double scale);

}  // namespace ImportService

}  // namespace korvane

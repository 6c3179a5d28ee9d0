#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include <QImage>
#include <QRectF>
#include <QString>

namespace korvane {

// The best reading of one recognised line.
struct RecognizedCandidate {
    QString string;
    float confidence = 0;  // 0 to 1
    bool operator==(const RecognizedCandidate&) const = default;
};

// One line found in an image. The box is normalised to 0..1 with its origin at the lower left
// of the image, so it does not depend on the pixel size the engine worked at.
struct TextObservation {
    QRectF boundingBox;  // x = min x, y = min y (from the bottom)
    std::optional<RecognizedCandidate> topCandidate;
    bool operator==(const TextObservation&) const = default;
};

// The engine could not run at all (not installed, no language data, refused the image).
class RecognitionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the caller knows about the lines it hopes for. The engine may read a line again in other
// ways; `needsSecondReading` says whether its first reading is doubtful, and `score` which of two
// readings the caller would rather have (the higher wins; a tie keeps the first reading).
struct ReadingJudge {
    std::function<bool(const QString&)> needsSecondReading;
    std::function<int(const QString&)> score;
    explicit operator bool() const { return needsSecondReading && score; }
};

enum class RecognitionKind {
    wholeImage,  // a page, a screenshot, a photographed sheet
    lineCrop,    // an enlarged crop around one line
};

// Text recognition of an image: lines with their boxes, best text and confidence, in the
// engine's order. Implementations are used by one thread at a time.
class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;
    // Throws RecognitionError when the engine cannot run.
    virtual std::vector<TextObservation> recognize(const QImage& image, RecognitionKind kind,
                                                   const ReadingJudge& judge) = 0;
    std::vector<TextObservation> recognize(const QImage& image) {
        return recognize(image, RecognitionKind::wholeImage, {});
    }
};

// The calling thread's Tesseract recognizer, made and initialised on first use and kept for the
// thread's lifetime, since initialising the engine costs far more than one recognition.
TextRecognizer& threadTextRecognizer();

}  // namespace korvane

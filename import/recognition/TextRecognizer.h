#pragma once

#include <cstdint>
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

// Why the engine could not run at all.
enum class RecognitionFailure : std::uint8_t {
    engineUnavailable = 1,  // not installed, or no English data
    imageUnreadable = 2,
    imageEmpty = 3,
};

// The engine's own words for a failure; a reader process reports only the failure, so the
// import's process words it.
inline const char* recognitionFailureText(RecognitionFailure failure) {
    switch (failure) {
        case RecognitionFailure::engineUnavailable:
            return "The text recognition engine or its English data cannot be loaded.";
        case RecognitionFailure::imageUnreadable:
            return "The text recognition engine could not read the image.";
        case RecognitionFailure::imageEmpty:
            return "The text recognition engine was given an empty image.";
    }
    return "The text recognition engine could not run.";
}

// The engine could not run at all (not installed, no language data, refused the image).
class RecognitionError : public std::runtime_error {
public:
    explicit RecognitionError(RecognitionFailure failure)
        : std::runtime_error(recognitionFailureText(failure)), m_failure(failure) {}
    RecognitionFailure failure() const { return m_failure; }

private:
    RecognitionFailure m_failure;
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

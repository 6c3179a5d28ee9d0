#pragma once

#include <memory>

#include "import/recognition/TextRecognizer.h"

namespace tesseract {
class TessBaseAPI;
}

namespace korvane {

class InkProfile;

// Tesseract 5 with the LSTM engine, English, no dictionaries: the nearest equivalent of an
// accurate recogniser without language correction. Whole images are read as sparse text, with the
// underscores the model did not read put back where the ink has them; a line that the caller's
// judge finds doubtful is read again on its own as a single line restricted to file-name
// characters, and the judge picks the reading it prefers.
class TesseractRecognizer : public TextRecognizer {
public:
    // Throws RecognitionError when the engine or its English data cannot be loaded.
    TesseractRecognizer();
    ~TesseractRecognizer() override;
    TesseractRecognizer(const TesseractRecognizer&) = delete;
    TesseractRecognizer& operator=(const TesseractRecognizer&) = delete;

    using TextRecognizer::recognize;
    std::vector<TextObservation> recognize(const QImage& image, RecognitionKind kind,
                                           const ReadingJudge& judge) override;

private:
    struct Line;
    std::vector<Line> readSparse(const QImage& grey);
    std::optional<RecognizedCandidate> readSingleLine(const QImage& grey, bool fileNameCharacters);
    static QImage enlarged(const QImage& grey, const QRect& crop, double scale);
    static QRect lineArea(const QImage& grey, const QRect& box);
    std::optional<RecognizedCandidate> rereadLine(const QImage& grey, const QRect& box,
                                                  const InkProfile& ink, double spaceWidth);

    std::unique_ptr<tesseract::TessBaseAPI> m_api;
};

}  // namespace korvane

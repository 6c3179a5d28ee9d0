#include "tests/support/import/ScriptedRecognizer.h"

namespace korvane::test {

std::vector<TextObservation> ScriptedRecognizer::recognize(const QImage& image,
                                                           RecognitionKind kind,
                                                           const ReadingJudge&) {
    m_calls.push_back({image.size(), kind});
    if (m_answers.empty()) {
        return {};
    }
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    if (std::holds_alternative<Failure>(answer)) {
        throw RecognitionError(RecognitionFailure::imageUnreadable);
    }
    return std::get<std::vector<TextObservation>>(std::move(answer));
}

TextObservation observation(double x, double y, double width, double height, const QString& text,
                            float confidence) {
    TextObservation result;
    result.boundingBox = QRectF(x, y, width, height);
    result.topCandidate = RecognizedCandidate{text, confidence};
    return result;
}

std::vector<TextObservation> observationsOfLines(const QStringList& lines) {
    std::vector<TextObservation> observations;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        observations.push_back(
            observation(0.1, 0.9 - 0.05 * static_cast<double>(i), 0.5, 0.03, lines.at(i)));
    }
    return observations;
}

TextObservation observationWithoutText(double x, double y, double width, double height) {
    TextObservation result;
    result.boundingBox = QRectF(x, y, width, height);
    return result;
}

}  // namespace korvane::test

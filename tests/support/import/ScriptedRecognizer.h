#pragma once

#include <deque>
#include <variant>
#include <vector>

#include <QSize>
#include <QStringList>

#include "import/recognition/TextRecognizer.h"

namespace korvane::test {

// A recognizer that answers from a script, one answer per call in order, and records what it was
// asked. An exhausted script answers with no lines.
class ScriptedRecognizer : public TextRecognizer {
public:
    struct Failure {};
    using Answer = std::variant<std::vector<TextObservation>, Failure>;

    struct Call {
        QSize imageSize;
        RecognitionKind kind;
    };

    void answer(std::vector<TextObservation> observations) {
        m_answers.emplace_back(std::move(observations));
    }
    void fail() { m_answers.emplace_back(Failure{}); }

    using TextRecognizer::recognize;
    std::vector<TextObservation> recognize(const QImage& image, RecognitionKind kind,
                                           const ReadingJudge& judge) override;

    const std::vector<Call>& calls() const { return m_calls; }

private:
    std::deque<Answer> m_answers;
    std::vector<Call> m_calls;
};

// One observation: a normalised box (origin lower left) and its best text and confidence.
TextObservation observation(double x, double y, double width, double height, const QString& text,
                            float confidence = 0.9F);
// One observation per line, from the top of the image down, each on a row of its own.
std::vector<TextObservation> observationsOfLines(const QStringList& lines);
// An observation the engine found no candidate for.
TextObservation observationWithoutText(double x, double y, double width, double height);

}  // namespace korvane::test

#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace korvane {

// The operators of a content stream that decide what else a renderer draws: named objects, and
// the paints that may fill or stroke with a tiling pattern.
enum class ContentOperator {
    draw,           // Do
    fillColour,     // scn, sc, cs, g, rg, k
    strokeColour,   // SCN, SC, CS, G, RG, K
    save,           // q
    restore,        // Q
    fill,           // f, F, f*
    stroke,         // S, s
    fillAndStroke,  // B, B*, b, b*
    showText,       // Tj, TJ, ', "
};

// Finds those operators in a page, form or pattern content stream fed in pieces of any size,
// without holding the stream: strings, hex strings, comments and inline image data are skipped,
// so nothing inside them is taken for an operation.
class ContentDraws {
public:
    // Called for every such operator, with the name (with its leading "/", escapes resolved)
    // just before it when there was one, else empty: the object a draw names, the pattern an
    // scn or SCN sets. A false answer stops the scan.
    using OperatorCall = std::function<bool(ContentOperator op, const std::string& name)>;
    explicit ContentDraws(OperatorCall onOperator) : m_onOperator(std::move(onOperator)) {}

    // False once the scan was stopped.
    bool feed(const unsigned char* bytes, size_t size);
    // The end of the stream: a last token ends there.
    bool finish();

private:
    enum class State {
        between,
        name,
        nameEscape,
        word,
        string,
        stringEscape,
        hexOrDictionary,
        hexString,
        comment,
        inlineData
    };
    bool endToken();
    bool step(unsigned char c);

    OperatorCall m_onOperator;
    State m_state = State::between;
    std::string m_token;
    std::string m_escape;
    std::string m_lastName;  // the name just before, if the last token was one
    bool m_lastWasName = false;
    int m_stringDepth = 0;
    int m_inlineMatch = 0;  // how much of whitespace "EI" was seen in inline data
    bool m_stopped = false;
};

}  // namespace korvane

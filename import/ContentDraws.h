#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace korvane {

// Finds the "name Do" operations of a page or form content stream fed in pieces of any size,
// without holding the stream: strings, hex strings, comments and inline image data are skipped,
// so nothing inside them is taken for an operation.
class ContentDraws {
public:
    // Called with the name (with its leading "/", escapes resolved) of every drawn object; a
    // false answer stops the scan.
    using DrawCall = std::function<bool(const std::string& name)>;
    explicit ContentDraws(DrawCall onDraw) : m_onDraw(std::move(onDraw)) {}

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

    DrawCall m_onDraw;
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

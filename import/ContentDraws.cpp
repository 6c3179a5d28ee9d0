#include "import/ContentDraws.h"

namespace korvane {

namespace {

// Longer names than this resolve to nothing a renderer would draw; keeping them short keeps a
// hostile stream from growing the token without end.
constexpr size_t longestToken = 256;

bool isWhiteSpace(unsigned char c) {
    return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool isDelimiter(unsigned char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
           c == '}' || c == '/' || c == '%';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<ContentOperator> operatorOf(const std::string& word) {
    using Op = ContentOperator;
    switch (word.size()) {
        case 1:
            switch (word[0]) {
                case 'g':
                case 'k':
                    return Op::fillColour;
                case 'G':
                case 'K':
                    return Op::strokeColour;
                case 'q':
                    return Op::save;
                case 'Q':
                    return Op::restore;
                case 'f':
                case 'F':
                    return Op::fill;
                case 'S':
                case 's':
                    return Op::stroke;
                case 'B':
                case 'b':
                    return Op::fillAndStroke;
                case '\'':
                case '"':
                    return Op::showText;
                default:
                    return std::nullopt;
            }
        case 2:
            if (word == "Do") {
                return Op::draw;
            }
            if (word == "sc" || word == "cs" || word == "rg") {
                return Op::fillColour;
            }
            if (word == "SC" || word == "CS" || word == "RG") {
                return Op::strokeColour;
            }
            if (word == "f*") {
                return Op::fill;
            }
            if (word == "B*" || word == "b*") {
                return Op::fillAndStroke;
            }
            if (word == "Tj" || word == "TJ") {
                return Op::showText;
            }
            return std::nullopt;
        case 3:
            if (word == "scn") {
                return Op::fillColour;
            }
            if (word == "SCN") {
                return Op::strokeColour;
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

void append(std::string& token, char c) {
    if (token.size() < longestToken) {
        token.push_back(c);
    }
}

}  // namespace

bool ContentDraws::feed(const unsigned char* bytes, size_t size) {
    for (size_t i = 0; i < size && !m_stopped; ++i) {
        if (!step(bytes[i])) {
            m_stopped = true;
        }
    }
    return !m_stopped;
}

bool ContentDraws::finish() {
    if (!m_stopped && (m_state == State::name || m_state == State::word)) {
        m_stopped = !endToken();
    }
    return !m_stopped;
}

// A name or a word has ended.
bool ContentDraws::endToken() {
    const bool wasName = m_state == State::name || m_state == State::nameEscape;
    m_state = State::between;
    if (wasName) {
        m_lastName = m_token;
        m_lastWasName = true;
        m_token.clear();
        return true;
    }
    const std::optional<ContentOperator> op = operatorOf(m_token);
    const bool inlineData = m_token == "ID";
    // Only these take a name as their last operand; cs and CS name a colour space, not a pattern.
    const bool afterName =
        m_lastWasName && (m_token == "Do" || m_token == "scn" || m_token == "SCN");
    m_lastWasName = false;
    m_token.clear();
    if (inlineData) {
        m_state = State::inlineData;
        m_inlineMatch = 0;
        return true;
    }
    if (!op || (*op == ContentOperator::draw && !afterName)) {
        return true;
    }
    static const std::string noName;
    return m_onOperator(*op, afterName ? m_lastName : noName);
}

bool ContentDraws::step(unsigned char c) {
    switch (m_state) {
        case State::name:
            if (c == '#') {
                m_state = State::nameEscape;
                m_escape.clear();
                return true;
            }
            [[fallthrough]];
        case State::word:
            if (isWhiteSpace(c) || isDelimiter(c)) {
                return endToken() && step(c);
            }
            append(m_token, static_cast<char>(c));
            return true;
        case State::nameEscape:
            m_escape.push_back(static_cast<char>(c));
            if (m_escape.size() == 2) {
                const int high = hexValue(m_escape[0]);
                const int low = hexValue(m_escape[1]);
                if (high >= 0 && low >= 0) {
                    append(m_token, static_cast<char>(high * 16 + low));
                } else {
                    append(m_token, '#');
                    append(m_token, m_escape[0]);
                    append(m_token, m_escape[1]);
                }
                m_state = State::name;
            }
            return true;
        case State::string:
            if (c == '\\') {
                m_state = State::stringEscape;
            } else if (c == '(') {
                ++m_stringDepth;
            } else if (c == ')' && --m_stringDepth == 0) {
                m_state = State::between;
            }
            return true;
        case State::stringEscape:
            m_state = State::string;
            return true;
        case State::hexOrDictionary:
            // "<<" opens a dictionary, whose contents are ordinary tokens; "<" a hex string.
            m_state = c == '<' || c == '>' ? State::between : State::hexString;
            return true;
        case State::hexString:
            if (c == '>') {
                m_state = State::between;
            }
            return true;
        case State::comment:
            if (c == '\r' || c == '\n') {
                m_state = State::between;
            }
            return true;
        case State::inlineData:
            // The data ends at white space, "EI", and white space or a delimiter.
            if (m_inlineMatch == 0) {
                m_inlineMatch = isWhiteSpace(c) ? 1 : 0;
            } else if (m_inlineMatch == 1) {
                m_inlineMatch = c == 'E' ? 2 : isWhiteSpace(c) ? 1 : 0;
            } else if (m_inlineMatch == 2) {
                m_inlineMatch = c == 'I' ? 3 : isWhiteSpace(c) ? 1 : 0;
            } else if (isWhiteSpace(c) || isDelimiter(c)) {
                m_state = State::between;
                m_lastWasName = false;
                return step(c);
            } else {
                m_inlineMatch = 0;
            }
            return true;
        case State::between:
            break;
    }
    if (isWhiteSpace(c)) {
        return true;
    }
    m_lastWasName = m_lastWasName && !(c == '(' || c == '<' || c == '[' || c == ']' || c == '>');
    switch (c) {
        case '/':
            m_state = State::name;
            m_token.clear();
            m_token.push_back('/');
            return true;
        case '(':
            m_state = State::string;
            m_stringDepth = 1;
            return true;
        case '<':
            m_state = State::hexOrDictionary;
            return true;
        case '%':
            m_state = State::comment;
            return true;
        case '>':
        case '[':
        case ']':
        case '{':
        case '}':
        case ')':
            return true;
        default:
            m_state = State::word;
            m_token.clear();
            m_token.push_back(static_cast<char>(c));
            return true;
    }
}

}  // namespace korvane

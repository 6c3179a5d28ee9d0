#include "platform/OsascriptAnswer.h"

#include <limits>

#include <QStringDecoder>

namespace korvane {

namespace {

// Deep enough for any answer the editor gives; shallow enough that a hostile output cannot
// exhaust the stack.
constexpr int maximumDepth = 256;

class SourceFormReader {
public:
    explicit SourceFormReader(const QString& text) : m_text(text) {}

    std::optional<ScriptValue> readWhole() {
        std::optional<ScriptValue> value = readValue(0);
        skipBlanks();
        if (!value || m_position != m_text.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    const QString& m_text;
    qsizetype m_position = 0;

    bool atEnd() const { return m_position >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_position); }

    void skipBlanks() {
        while (!atEnd() &&
               (peek() == u' ' || peek() == u'\t' || peek() == u'\n' || peek() == u'\r')) {
            ++m_position;
        }
    }

    bool consumeWord(QStringView word) {
        if (QStringView(m_text).mid(m_position).startsWith(word)) {
            const qsizetype end = m_position + word.size();
            // "true" must not be the start of "trueValue".
            if (end < m_text.size() &&
                (m_text.at(end).isLetterOrNumber() || m_text.at(end) == u'_')) {
                return false;
            }
            m_position = end;
            return true;
        }
        return false;
    }

    std::optional<ScriptValue> readValue(int depth) {
        skipBlanks();
        if (atEnd()) {
            return std::nullopt;
        }
        const QChar first = peek();
        if (first == u'{') {
            return readList(depth);
        }
        if (first == u'"') {
            return readText();
        }
        if (first == u'-' || first.isDigit()) {
            return readNumber();
        }
        if (consumeWord(u"true")) {
            return ScriptValue::boolean(true);
        }
        if (consumeWord(u"false")) {
            return ScriptValue::boolean(false);
        }
        if (consumeWord(u"missing value")) {
            return ScriptValue::missingValue();
        }
        return std::nullopt;
    }

    std::optional<ScriptValue> readList(int depth) {
        if (depth >= maximumDepth) {
            return std::nullopt;
        }
        ++m_position;  // the opening brace
        QList<ScriptValue> items;
        skipBlanks();
        if (peek() == u'}') {
            ++m_position;
            return ScriptValue::list(items);
        }
        while (true) {
            std::optional<ScriptValue> item = readValue(depth + 1);
            if (!item) {
                return std::nullopt;
            }
            items.append(std::move(*item));
            skipBlanks();
            if (peek() == u',') {
                ++m_position;
                continue;
            }
            if (peek() == u'}') {
                ++m_position;
                return ScriptValue::list(std::move(items));
            }
            return std::nullopt;
        }
    }

    std::optional<ScriptValue> readText() {
        ++m_position;  // the opening quote
        QString value;
        while (!atEnd()) {
            const QChar c = m_text.at(m_position++);
            if (c == u'"') {
                return ScriptValue::text(value);
            }
            if (c != u'\\') {
                // Line breaks and tabs may stand raw: the form escapes them only when the
                // user's script preferences ask for it.
                value.append(c);
                continue;
            }
            if (atEnd()) {
                return std::nullopt;
            }
            const QChar escaped = m_text.at(m_position++);
            if (escaped == u'"' || escaped == u'\\') {
                value.append(escaped);
            } else if (escaped == u'n') {
                value.append(u'\n');
            } else if (escaped == u'r') {
                value.append(u'\r');
            } else if (escaped == u't') {
                value.append(u'\t');
            } else {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::optional<ScriptValue> readNumber() {
        const qsizetype start = m_position;
        bool isReal = false;
        if (peek() == u'-') {
            ++m_position;
        }
        const qsizetype digitsStart = m_position;
        while (!atEnd() && peek().isDigit() && peek().unicode() < 128) {
            ++m_position;
        }
        if (m_position == digitsStart) {
            return std::nullopt;
        }
        if (peek() == u'.') {
            isReal = true;
            ++m_position;
            const qsizetype fractionStart = m_position;
            while (!atEnd() && peek().isDigit() && peek().unicode() < 128) {
                ++m_position;
            }
            if (m_position == fractionStart) {
                return std::nullopt;
            }
        }
        if (peek() == u'E' || peek() == u'e') {
            isReal = true;
            ++m_position;
            if (peek() == u'+' || peek() == u'-') {
                ++m_position;
            }
            const qsizetype exponentStart = m_position;
            while (!atEnd() && peek().isDigit() && peek().unicode() < 128) {
                ++m_position;
            }
            if (m_position == exponentStart) {
                return std::nullopt;
            }
        }
        const QStringView digits = QStringView(m_text).mid(start, m_position - start);
        if (!isReal) {
            bool ok = false;
            const qlonglong whole = digits.toLongLong(&ok);
            if (ok && whole >= std::numeric_limits<qint32>::min() &&
                whole <= std::numeric_limits<qint32>::max()) {
                return ScriptValue::longInteger(static_cast<qint32>(whole));
            }
        }
        bool ok = false;
        const double value = digits.toDouble(&ok);
        if (!ok) {
            return std::nullopt;
        }
        return ScriptValue::real(value);
    }
};

}  // namespace

std::optional<ScriptValue> parseOsascriptAnswer(const QByteArray& output) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(output);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    if (text.endsWith(u'\n')) {
        text.chop(1);
    }
    if (text.isEmpty()) {
        return ScriptValue();
    }
    return SourceFormReader(text).readWhole();
}

}  // namespace korvane

#include "tests/support/capture_one/ScriptTemplate.h"

#include <QFile>
#include <QRegularExpression>

#include "records/Localization.h"

namespace korvane::test {

namespace {

class LineReader {
public:
    LineReader(const QString& line, ScriptCaptures& captures, int lineNumber)
        : m_line(line), m_captures(captures), m_lineNumber(lineNumber) {}

    QString problem;

    bool literal(const QString& text) {
        if (QStringView(m_line).mid(m_position).startsWith(text)) {
            m_position += text.size();
            return true;
        }
        return fail(QStringLiteral("fixed text differs at column %1").arg(m_position + 1));
    }

    bool slot(const QString& kind, const QString& argument) {
        if (kind == u"text") {
            const std::optional<QString> value = textLiteral();
            return value && remember(m_captures.texts, argument, *value);
        }
        if (kind == u"guard") {
            const std::optional<QString> value = textLiteral();
            if (!value) {
                return false;
            }
            const QString expected = localized(LocalizedText(argument));
            if (*value != expected) {
                return fail(
                    QStringLiteral("guard text is \"%1\", not \"%2\"").arg(*value, expected));
            }
            m_captures.guards.insert(m_lineNumber, *value);
            return true;
        }
        if (kind == u"list") {
            const std::optional<QStringList> value = textList();
            return value && remember(m_captures.lists, argument, *value);
        }
        if (kind == u"indices") {
            const std::optional<QList<int>> value = indices();
            return value && remember(m_captures.indices, argument, *value);
        }
        if (kind == u"number") {
            const std::optional<int> value = number();
            return value && remember(m_captures.numbers, argument, *value);
        }
        if (kind == u"property") {
            const std::optional<QString> value = property();
            return value && remember(m_captures.texts, argument, *value);
        }
        if (kind == u"condition") {
            const std::optional<BatchCondition> value = condition();
            return value && remember(m_captures.conditions, argument, *value);
        }
        return fail(QStringLiteral("the template has an unknown slot kind ") + kind);
    }

    bool atEnd() {
        return m_position == m_line.size() ||
               fail(QStringLiteral("extra text at column %1").arg(m_position + 1));
    }

private:
    const QString& m_line;
    ScriptCaptures& m_captures;
    int m_lineNumber;
    qsizetype m_position = 0;

    bool fail(const QString& what) {
        if (problem.isEmpty()) {
            problem = what;
        }
        return false;
    }

    bool consume(QStringView text) {
        if (QStringView(m_line).mid(m_position).startsWith(text)) {
            m_position += text.size();
            return true;
        }
        return false;
    }

    template <typename Value>
    bool remember(QHash<QString, Value>& table, const QString& name, const Value& value) {
        const auto existing = table.constFind(name);
        if (existing != table.constEnd() && !(*existing == value)) {
            return fail(QStringLiteral("slot %1 differs from its earlier value").arg(name));
        }
        table.insert(name, value);
        return true;
    }

    std::optional<QString> textLiteral() {
        if (!consume(u"\"")) {
            fail(QStringLiteral("a text literal should start at column %1").arg(m_position + 1));
            return std::nullopt;
        }
        QString value;
        while (m_position < m_line.size()) {
            const QChar c = m_line.at(m_position++);
            if (c == u'"') {
                return value;
            }
            if (c == u'\r') {
                fail(QStringLiteral("a raw carriage return inside a text literal"));
                return std::nullopt;
            }
            if (c != u'\\') {
                value.append(c);
                continue;
            }
            if (m_position >= m_line.size()) {
                break;
            }
            const QChar escaped = m_line.at(m_position++);
            if (escaped == u'\\' || escaped == u'"') {
                value.append(escaped);
            } else if (escaped == u'r') {
                value.append(u'\r');
            } else if (escaped == u'n') {
                value.append(u'\n');
            } else {
                fail(QStringLiteral("an unexpected escape \\%1 in a text literal").arg(escaped));
                return std::nullopt;
            }
        }
        fail(QStringLiteral("an unterminated text literal"));
        return std::nullopt;
    }

    std::optional<QStringList> textList() {
        if (!consume(u"{")) {
            fail(QStringLiteral("a list literal should start at column %1").arg(m_position + 1));
            return std::nullopt;
        }
        QStringList values;
        if (consume(u"}")) {
            return values;
        }
        while (true) {
            const std::optional<QString> value = textLiteral();
            if (!value) {
                return std::nullopt;
            }
            values.append(*value);
            if (consume(u",")) {
                continue;
            }
            if (consume(u"}")) {
                return values;
            }
            fail(QStringLiteral("a list literal continues wrongly at column %1")
                     .arg(m_position + 1));
            return std::nullopt;
        }
    }

    std::optional<int> digits(bool positive) {
        const qsizetype start = m_position;
        if (!positive) {
            consume(u"-");
        }
        const qsizetype digitsStart = m_position;
        while (m_position < m_line.size() && m_line.at(m_position) >= u'0' &&
               m_line.at(m_position) <= u'9') {
            ++m_position;
        }
        const QStringView text = QStringView(m_line).mid(start, m_position - start);
        const QStringView bare = QStringView(m_line).mid(digitsStart, m_position - digitsStart);
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok || bare.isEmpty() || (bare.size() > 1 && bare.front() == u'0') ||
            (positive && value < 1)) {
            fail(QStringLiteral("a malformed number at column %1").arg(start + 1));
            return std::nullopt;
        }
        return value;
    }

    std::optional<int> number() { return digits(false); }

    std::optional<QList<int>> indices() {
        QList<int> values;
        if (m_position < m_line.size() && m_line.at(m_position) == u'}') {
            return values;
        }
        while (true) {
            const std::optional<int> value = digits(true);
            if (!value) {
                return std::nullopt;
            }
            values.append(*value);
            if (!consume(u",")) {
                return values;
            }
        }
    }

    std::optional<QString> property() {
        for (const QString& word : {QStringLiteral("rating"), QStringLiteral("color tag")}) {
            if (consume(word)) {
                return word;
            }
        }
        fail(QStringLiteral("no property word at column %1").arg(m_position + 1));
        return std::nullopt;
    }

    std::optional<BatchCondition> condition() {
        BatchCondition condition;
        if (!consume(u"((")) {
            fail(QStringLiteral("a condition should open with \"((\""));
            return std::nullopt;
        }
        do {
            if (!consume(u"id is ")) {
                fail(QStringLiteral("a condition term should be \"id is\" a literal"));
                return std::nullopt;
            }
            const std::optional<QString> id = textLiteral();
            if (!id) {
                return std::nullopt;
            }
            condition.ids.append(*id);
        } while (consume(u" or "));
        if (!consume(u") and ")) {
            fail(QStringLiteral("the id terms should close with \") and \""));
            return std::nullopt;
        }
        const std::optional<QString> word = property();
        if (!word) {
            return std::nullopt;
        }
        condition.property = *word;
        if (!consume(u" is ")) {
            fail(QStringLiteral("the condition should compare with \" is \""));
            return std::nullopt;
        }
        const std::optional<int> from = number();
        if (!from) {
            return std::nullopt;
        }
        condition.from = *from;
        if (!consume(u")")) {
            fail(QStringLiteral("the condition should close with \")\""));
            return std::nullopt;
        }
        return condition;
    }
};

bool matchLine(const QString& templateLine, const QString& line, int lineNumber,
               ScriptCaptures& captures, QString* problem) {
    static const QRegularExpression slotPattern(QStringLiteral("<<([a-z]+) ([^>]*)>>"));
    LineReader reader(line, captures, lineNumber);
    qsizetype position = 0;
    bool ok = true;
    for (const QRegularExpressionMatch& slot : slotPattern.globalMatch(templateLine)) {
        ok = reader.literal(templateLine.mid(position, slot.capturedStart() - position)) &&
             reader.slot(slot.captured(1), slot.captured(2));
        if (!ok) {
            break;
        }
        position = slot.capturedEnd();
    }
    ok = ok && reader.literal(templateLine.mid(position)) && reader.atEnd();
    if (!ok && problem) {
        *problem = reader.problem;
    }
    return ok;
}

}  // namespace

ScriptTemplate ScriptTemplate::load(const QString& name) {
    QFile file(QStringLiteral(KORVANE_SCRIPT_TEMPLATES_DIR "/") + name +
               QStringLiteral(".applescript"));
    ScriptTemplate result;
    result.m_name = name;
    if (!file.open(QIODevice::ReadOnly)) {
        return result;
    }
    QString text = QString::fromUtf8(file.readAll());
    // The fixture file ends with a line feed as text files do; the script itself does not.
    if (text.endsWith(u'\n')) {
        text.chop(1);
    }
    result.m_lines = text.split(u'\n');
    return result;
}

std::optional<ScriptCaptures> ScriptTemplate::match(const QString& script, QString* diff) const {
    const QStringList lines = script.split(u'\n');
    ScriptCaptures captures;
    const qsizetype common = std::min(lines.size(), m_lines.size());
    for (qsizetype index = 0; index < common; ++index) {
        QString problem;
        if (!matchLine(m_lines.at(index), lines.at(index), static_cast<int>(index + 1), captures,
                       &problem)) {
            if (diff) {
                *diff = QStringLiteral("script %1, line %2: %3\n  expected: %4\n  actual:   %5")
                            .arg(m_name)
                            .arg(index + 1)
                            .arg(problem, m_lines.at(index), lines.at(index));
            }
            return std::nullopt;
        }
    }
    if (lines.size() != m_lines.size()) {
        if (diff) {
            *diff = QStringLiteral("script %1: %2 lines where the template has %3%4")
                        .arg(m_name)
                        .arg(lines.size())
                        .arg(m_lines.size())
                        .arg(lines.size() > m_lines.size()
                                 ? QStringLiteral(" (extra line: \"%1\")").arg(lines.at(common))
                                 : QString());
        }
        return std::nullopt;
    }
    return captures;
}

int ScriptTemplate::matchingLines(const QString& script) const {
    const QStringList lines = script.split(u'\n');
    ScriptCaptures captures;
    int count = 0;
    for (qsizetype index = 0; index < std::min(lines.size(), m_lines.size()); ++index) {
        if (!matchLine(m_lines.at(index), lines.at(index), static_cast<int>(index + 1), captures,
                       nullptr)) {
            break;
        }
        ++count;
    }
    return count;
}

const QList<ScriptTemplate>& scriptTemplates() {
    static const QList<ScriptTemplate> templates = {
        ScriptTemplate::load(QStringLiteral("snapshot")),
        ScriptTemplate::load(QStringLiteral("parent_image")),
        ScriptTemplate::load(QStringLiteral("selection")),
        ScriptTemplate::load(QStringLiteral("mark_read")),
        ScriptTemplate::load(QStringLiteral("mark_write")),
    };
    return templates;
}

std::optional<QString> decodeTextLiteral(const QString& literal) {
    ScriptCaptures captures;
    if (!matchLine(QStringLiteral("<<text value>>"), literal, 1, captures, nullptr)) {
        return std::nullopt;
    }
    return captures.texts.value(QStringLiteral("value"));
}

}  // namespace korvane::test

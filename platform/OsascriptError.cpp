#include "platform/OsascriptError.h"

#include <limits>

#include <QRegularExpression>

namespace korvane {

OsascriptError parseOsascriptError(const QByteArray& output) {
    QString text = QString::fromUtf8(output);
    while (text.endsWith(u'\n')) {
        text.chop(1);
    }
    OsascriptError error;
    // "execution error", "syntax error" and the like: the position, then the kind.
    static const QRegularExpression lead(QStringLiteral("\\A[0-9]+:[0-9]+: [^:\\n]*error: "));
    const QRegularExpressionMatch leadMatch = lead.match(text);
    if (!leadMatch.hasMatch()) {
        if (!text.trimmed().isEmpty()) {
            error.message = text.trimmed();
        }
        return error;
    }
    QString message = text.mid(leadMatch.capturedLength());
    static const QRegularExpression number(QStringLiteral(" \\((-?[0-9]{1,10})\\)\\z"));
    const QRegularExpressionMatch numberMatch = number.match(message);
    if (numberMatch.hasMatch()) {
        bool ok = false;
        const qlonglong value = numberMatch.captured(1).toLongLong(&ok);
        if (ok && value >= std::numeric_limits<int>::min() &&
            value <= std::numeric_limits<int>::max()) {
            error.number = static_cast<int>(value);
            message.chop(numberMatch.capturedLength());
        }
    }
    if (!message.isEmpty()) {
        error.message = message;
    }
    return error;
}

}  // namespace korvane

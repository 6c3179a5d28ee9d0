#include "platform/OsascriptError.h"

#include <limits>

#include <QRegularExpression>

namespace korvane {

namespace {

// Standard error is another program's bytes. Only the message is shown, so bytes there that are
// not UTF-8 become replacement characters; the number is read from the bytes themselves and never
// from a repaired text.
QString displayText(QByteArrayView bytes) {
    return QString::fromUtf8(bytes);
}

std::optional<QString> messageOrNothing(const QString& message) {
    if (message.isEmpty()) {
        return std::nullopt;
    }
    return message;
}

}  // namespace

OsascriptError parseOsascriptError(const QByteArray& output) {
    QByteArrayView bytes(output);
    while (bytes.endsWith('\n')) {
        bytes.chop(1);
    }
    // The framing is ASCII. Latin-1 gives one character per byte, so what is found in it are
    // byte offsets into the output, whatever the rest of the bytes are.
    const QString framing = QString::fromLatin1(bytes);

    // "execution error", "syntax error" and the like: the position, then the kind. A broken
    // scripting addition or a log statement prints lines of its own before it, so the error line
    // is the last line of that shape. Only a line feed starts a line: a message may hold CRs.
    static const QRegularExpression lead(QStringLiteral("(*LF)^[0-9]+:[0-9]+: [^:\\n]*error: "),
                                         QRegularExpression::MultilineOption);
    qsizetype messageStart = -1;
    for (QRegularExpressionMatchIterator it = lead.globalMatch(framing); it.hasNext();) {
        messageStart = it.next().capturedEnd();
    }
    OsascriptError error;
    if (messageStart < 0) {
        error.message = messageOrNothing(displayText(bytes).trimmed());
        return error;
    }

    // The message may hold line breaks and parentheses of its own, and osascript may go on
    // printing after the error line; the number is the last parenthesised group that ends a line.
    static const QRegularExpression number(QStringLiteral("(*LF) \\((-?[0-9]{1,10})\\)$"),
                                           QRegularExpression::MultilineOption);
    QRegularExpressionMatch last;
    for (QRegularExpressionMatchIterator it = number.globalMatch(framing, messageStart);
         it.hasNext();) {
        last = it.next();
    }
    qsizetype messageEnd = bytes.size();
    if (last.hasMatch()) {
        bool ok = false;
        const qlonglong value = last.captured(1).toLongLong(&ok);
        if (ok && value >= std::numeric_limits<int>::min() &&
            value <= std::numeric_limits<int>::max()) {
            error.number = static_cast<int>(value);
            messageEnd = last.capturedStart();
        }
    }
    error.message =
        messageOrNothing(displayText(bytes.sliced(messageStart, messageEnd - messageStart)));
    return error;
}

}  // namespace korvane

#include "records/ReturnFormat.h"

namespace korvane {

QString textValue(ReturnFormat format) {
    switch (format) {
        case ReturnFormat::jpeg:
            return QStringLiteral("jpeg");
        case ReturnFormat::text:
            return QStringLiteral("text");
        case ReturnFormat::document:
            return QStringLiteral("document");
    }
    return {};
}

std::optional<ReturnFormat> returnFormatFromText(const QString& text) {
    for (ReturnFormat format : allReturnFormats()) {
        if (text == textValue(format)) {
            return format;
        }
    }
    return std::nullopt;
}

const QList<ReturnFormat>& allReturnFormats() {
    static const QList<ReturnFormat> formats{ReturnFormat::jpeg, ReturnFormat::text,
                                             ReturnFormat::document};
    return formats;
}

}  // namespace korvane

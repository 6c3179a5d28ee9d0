#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>

namespace korvane {

// How a client returns selects: a folder of JPEG files, a mail or other text, or a PDF or list
// images.
enum class ReturnFormat { jpeg, text, document };

QString textValue(ReturnFormat format);
// Exact and case-sensitive: "pdf" or "JPEG" give none.
std::optional<ReturnFormat> returnFormatFromText(const QString& text);
// Every format, in the order offered for choice.
const QList<ReturnFormat>& allReturnFormats();

inline size_t qHash(ReturnFormat format, size_t seed = 0) {
    return ::qHash(textValue(format), seed);
}

}  // namespace korvane

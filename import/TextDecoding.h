#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace korvane {

// The text of a returned text file: UTF-8 when the bytes are valid UTF-8, otherwise Shift-JIS as
// Windows writes it (CP932, so that ①, ㈱ and ～ read as the sender typed them). None when the
// bytes are valid in neither; nothing is ever replaced by U+FFFD.
std::optional<QString> decodeText(const QByteArray& bytes);

std::optional<QString> decodeUtf8(const QByteArray& bytes);
std::optional<QString> decodeWindows31J(const QByteArray& bytes);

}  // namespace korvane

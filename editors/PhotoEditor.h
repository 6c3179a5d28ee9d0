#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace korvane {

// The photo editors the application can drive, in the order every picker offers them.
enum class PhotoEditor { captureOne, lightroomClassic };

// The stored text value ("captureOne", "lightroomClassic").
QString textValue(PhotoEditor editor);
// The product name, shown as it is in every language.
QString displayName(PhotoEditor editor);
// The editor of exactly that text value, or none.
std::optional<PhotoEditor> photoEditorFromText(const QString& text);
const QList<PhotoEditor>& allPhotoEditors();

}  // namespace korvane

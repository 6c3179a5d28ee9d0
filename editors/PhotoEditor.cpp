#include "editors/PhotoEditor.h"

namespace korvane {

QString textValue(PhotoEditor editor) {
    switch (editor) {
        case PhotoEditor::captureOne:
            return QStringLiteral("captureOne");
        case PhotoEditor::lightroomClassic:
            return QStringLiteral("lightroomClassic");
    }
    return {};
}

QString displayName(PhotoEditor editor) {
    switch (editor) {
        case PhotoEditor::captureOne:
            return QStringLiteral("Capture One");
        case PhotoEditor::lightroomClassic:
            return QStringLiteral("Lightroom Classic");
    }
    return {};
}

std::optional<PhotoEditor> photoEditorFromText(const QString& text) {
    for (PhotoEditor editor : allPhotoEditors()) {
        if (text == textValue(editor)) {
            return editor;
        }
    }
    return std::nullopt;
}

const QList<PhotoEditor>& allPhotoEditors() {
    static const QList<PhotoEditor> editors{PhotoEditor::captureOne, PhotoEditor::lightroomClassic};
    return editors;
}

}  // namespace korvane

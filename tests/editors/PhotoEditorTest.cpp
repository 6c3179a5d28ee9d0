#include <gtest/gtest.h>

#include "editors/PhotoEditor.h"

using namespace korvane;

TEST(PhotoEditor, TextValuesAreExactAndOrdered) {
    ASSERT_EQ(allPhotoEditors(),
              (QList<PhotoEditor>{PhotoEditor::captureOne, PhotoEditor::lightroomClassic}));
    for (PhotoEditor editor : allPhotoEditors()) {
        EXPECT_EQ(photoEditorFromText(textValue(editor)), editor);
    }
    EXPECT_EQ(displayName(PhotoEditor::captureOne), QStringLiteral("Capture One"));
    EXPECT_EQ(displayName(PhotoEditor::lightroomClassic), QStringLiteral("Lightroom Classic"));
    for (const char* text : {"CaptureOne", "captureone", " captureOne", "lightroom", ""}) {
        EXPECT_FALSE(photoEditorFromText(QString::fromUtf8(text)).has_value()) << text;
    }
}

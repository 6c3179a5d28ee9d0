#pragma once

#include <QString>

namespace korvane {

// The texts that name the computer the application runs on. A macOS build says "Mac"; elsewhere
// the same texts speak of this computer. Each is a translation key of its own.
enum class PlatformText {
    followSystemSetting,
    fileOnThisComputer,
    folderOnThisComputer,
    unsyncedFolderOnThisComputer
};

// The text in the interface language.
QString platformWording(PlatformText text);
// The Japanese text, which is also its translation key.
QString platformWordingKey(PlatformText text);

}  // namespace korvane

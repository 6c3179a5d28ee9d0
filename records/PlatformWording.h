#pragma once

#include <QString>

namespace korvane {

// The texts that name the computer the application runs on. A macOS build says "Mac"; elsewhere
// the same texts speak of this computer. Each is a translation key of its own.
enum class PlatformText {
    followSystemSetting,
    fileOnThisComputer,
    folderOnThisComputer,
    unsyncedFolderOnThisComputer,
    processedOnThisComputer,
    // The settings sheet: the note under the product line, the label of the system's version,
    // and the note of the Capture One panel.
    aboutReadingNote,
    operatingSystemLabel,
    captureOneLinkNote,
    // The whole built-in privacy statement, one text under one key.
    privacyStatement
};

// The text in the interface language.
QString platformWording(PlatformText text);
// The Japanese text, which is also its translation key.
QString platformWordingKey(PlatformText text);

// Both forms of a text, whatever the system: what a macOS build says, and what every other
// system says.
struct PlatformWordingForms {
    QString mac;
    QString elsewhere;
};
PlatformWordingForms platformWordingForms(PlatformText text);

}  // namespace korvane

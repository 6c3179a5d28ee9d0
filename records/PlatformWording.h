#pragma once

#include <QString>

namespace korvane {

// Texts that name the computer the application runs on. The Japanese wording says "Mac"; on
// another system each has a wording of its own, with its own English entry.
enum class PlatformText {
    processedOnThisComputer  // the intake panel's note that selects never leave the machine
};

// The wording for this build's system, localised.
QString platformText(PlatformText text);

}  // namespace korvane

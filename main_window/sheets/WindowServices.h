#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "platform/Desktop.h"
#include "platform/Panels.h"
#include "platform/Pasteboard.h"
#include "resources/InformationFile.h"

namespace korvane {

namespace reader {
class PreviewService;
}

// What the window and its sheets reach outside the application through: the same objects the
// workspace store was given, so a test scripts each of them once.
struct WindowServices {
    std::shared_ptr<Panels> panels;
    std::shared_ptr<Pasteboard> pasteboard;
    std::shared_ptr<Desktop> desktop;
    std::shared_ptr<InformationSource> information;
    // Where the sources sheet's PDF previews are rendered; none shows every PDF as an empty view.
    std::shared_ptr<reader::PreviewService> previews = {};
    // The system's name and version as the settings show it; none: the running system's own.
    std::function<QString()> operatingSystemText = {};
};

}  // namespace korvane

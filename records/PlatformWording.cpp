#include "records/PlatformWording.h"

#include "records/Localization.h"

namespace korvane {

QString platformText(PlatformText text) {
    switch (text) {
        case PlatformText::processedOnThisComputer:
#ifdef Q_OS_MACOS
            return localized("このMacの中で処理");
#else
            return localized("このコンピューターの中で処理");
#endif
    }
    return {};
}

}  // namespace korvane

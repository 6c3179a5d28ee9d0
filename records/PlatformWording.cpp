#include "records/PlatformWording.h"

#include "records/Localization.h"

namespace korvane {

namespace {

struct Wording {
    PlatformText text;
    const char* mac;
    const char* elsewhere;
};

// One row per text, the Mac wording beside the wording of every other system.
constexpr Wording wordings[] = {
    {PlatformText::followSystemSetting, "Macの設定に合わせる", "システムの設定に合わせる"},
    {PlatformText::fileOnThisComputer, "このMac内のファイルを指定してください。",
     "このコンピューター内のファイルを指定してください。"},
    {PlatformText::folderOnThisComputer, "このMac内のフォルダを指定してください。",
     "このコンピューター内のフォルダを指定してください。"},
    {PlatformText::unsyncedFolderOnThisComputer,
     "このMac内の同期されていないフォルダを選びます。保存したプラグインは移動せず、その場所から追加してください。",
     "このコンピューター内の同期されていないフォルダを選びます。保存したプラグインは移動せず、その場所から追加してください。"},
};

}  // namespace

QString platformWordingKey(PlatformText text) {
    for (const Wording& wording : wordings) {
        if (wording.text == text) {
#ifdef Q_OS_MACOS
            return QString::fromUtf8(wording.mac);
#else
            return QString::fromUtf8(wording.elsewhere);
#endif
        }
    }
    return {};
}

QString platformWording(PlatformText text) {
    return localized(LocalizedText(platformWordingKey(text)));
}

}  // namespace korvane

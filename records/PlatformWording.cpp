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
    {PlatformText::processedOnThisComputer, "このMacの中で処理", "このコンピューターの中で処理"},
    {PlatformText::aboutReadingNote,
     "写真・本文・PDFの読み取りはこのMacの中で行います。写真を外部のAIへ送信しません。",
     "写真・本文・PDFの読み取りはこのコンピューターの中で行います。写真を外部のAIへ送信しません。"},
    {PlatformText::operatingSystemLabel, "macOS", "OS"},
    // The Mac form asks for a permission of that system; elsewhere the link needs none.
    {PlatformText::captureOneLinkNote,
     "写真の選択と、設定した星・カラータグの変更にCapture Oneへのオートメーション許可を使います。初回の実行時に確認します。",
     "写真の選択と、設定した星・カラータグの変更は、Capture Oneとの連携で行います。"},
    {PlatformText::privacyStatement,
     "写真・メール本文・PDFの取り扱い\n\nファイル名の抽出、画像・PDFの文字認識はMac内で行います。写真や本文を外部のAIサービスへ送信しません。解析用のアカウントやAPIキーは不要です。\n\nMacに保存する情報\n\nリスト、クライアントの設定、名前の修正内容、受け渡し履歴をアプリ専用の保存場所に保存します。確認用に取り込んだPDF・画像・テキストのコピーも保存します。JPEGフォルダとRAWフォルダはファイル名を読み取り、写真自体は複製・変更しません。\n\nCapture Oneとの連携\n\nオートメーションの許可を得て、開いているドキュメント・表示範囲・画像名・選択状態を取得し、利用者が指定した写真の選択を変更します。自動付与を有効にした場合は、指定した星・カラータグも変更し、復元用に変更前後の値を保存します。写真の現像調整・削除は行いません。同名の候補を区別するために画像の保存先を読み取ることがあります。\n\nLightroom Classicとの連携\n\n専用プラグインとこのMac内だけで通信し、利用者が開いたフォルダやコレクションの画像名・保存先・選択・星・カラーラベルを取得します。指定した写真の選択と、設定した星・カラーラベルだけを変更します。外部サーバーには送信しません。復元用に変更前後の値を保存します。\n\nバックアップ\n\n書き出したバックアップには、取り込んだファイルや本文も含まれます。暗号化は行わず、利用者が選んだ保存先に保存します。一覧をクリアしても、取り込んだファイルと本文はアプリ内に残ります。\n", "写真・メール本文・PDFの取り扱い\n\nファイル名の抽出と、画像・PDFの文字認識は、このコンピューター内でTesseractを使って行います。写真や本文を外部のAIサービスへ送信しません。解析用のアカウントやAPIキーは不要です。\n\nこのコンピューターに保存する情報\n\nリスト、クライアントの設定、名前の修正内容、受け渡し履歴をアプリ専用の保存場所に保存します。確認用に取り込んだPDF・画像・テキストのコピーも保存します。JPEGフォルダとRAWフォルダはファイル名を読み取り、写真自体は複製・変更しません。\n\nCapture Oneとの連携\n\n開いているドキュメント・表示範囲・画像名・選択状態を取得し、利用者が指定した写真の選択を変更します。自動付与を有効にした場合は、指定した星・カラータグも変更し、復元用に変更前後の値を保存します。写真の現像調整・削除は行いません。同名の候補を区別するために画像の保存先を読み取ることがあります。\n\nLightroom Classicとの連携\n\n専用プラグインとこのコンピューター内だけで通信し、利用者が開いたフォルダやコレクションの画像名・保存先・選択・星・カラーラベルを取得します。指定した写真の選択と、設定した星・カラーラベルだけを変更します。外部サーバーには送信しません。復元用に変更前後の値を保存します。\n\nバックアップ\n\n書き出したバックアップには、取り込んだファイルや本文も含まれます。暗号化は行わず、利用者が選んだ保存先に保存します。一覧をクリアしても、取り込んだファイルと本文はアプリ内に残ります。\n"},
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

PlatformWordingForms platformWordingForms(PlatformText text) {
    for (const Wording& wording : wordings) {
        if (wording.text == text) {
            return {QString::fromUtf8(wording.mac), QString::fromUtf8(wording.elsewhere)};
        }
    }
    return {};
}

QString platformWording(PlatformText text) {
    return localized(LocalizedText(platformWordingKey(text)));
}

}  // namespace korvane

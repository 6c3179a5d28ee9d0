#include "editors/capture_one/CaptureOneBridge.h"

#include "records/AppFailure.h"
#include "records/Localization.h"

namespace korvane {

namespace {

constexpr int permissionDenied = -1743;
constexpr int noSuchObject = -1728;
constexpr int applicationGone = -600;

}  // namespace

CaptureOneBridge::CaptureOneBridge()
    : CaptureOneBridge(makeStandardScriptHost(), makeSystemApplicationLocator()) {}

CaptureOneBridge::CaptureOneBridge(std::shared_ptr<ScriptHost> host,
                                   std::shared_ptr<ApplicationLocator> locator)
    : m_host(std::move(host)), m_locator(std::move(locator)) {}

ScriptValue CaptureOneBridge::runScript(const QString& source) const {
    // A script addressed to Capture One would launch it; the check must come first and must not
    // itself go through Capture One.
    if (!m_locator || !m_locator->isRunning(applicationIdentifier)) {
        throw AppFailure(
            localized("Capture Oneを起動し、対象の撮影フォルダかアルバムを開いてください。"));
    }
    const ScriptOutcome outcome = m_host ? m_host->run(source) : ScriptOutcome::notCreated();
    switch (outcome.status) {
        case ScriptOutcome::Status::completed:
            return outcome.value;
        case ScriptOutcome::Status::notCreated:
            throw AppFailure(
                localized("Capture Oneとの連携を準備できません。リストのコピーは使えます。"));
        case ScriptOutcome::Status::failed:
            break;
    }
    const int number = outcome.errorNumber.value_or(0);
    const QString message =
        outcome.errorMessage ? *outcome.errorMessage : localized("応答を確認できません。");
    if (number == permissionDenied) {
        throw AppFailure(
            localized("Capture Oneのオートメーション許可が必要です。システム設定 → プライバシーとセキュリティ → オートメーションで、この販売版からCapture Oneへの操作を許可してください。アクセシビリティの許可は使いません。"));
    }
    if (number == noSuchObject || number == applicationGone) {
        throw AppFailure(localized(
            "Capture Oneの撮影フォルダ・アルバムを開いてから、もう一度実行してください。\n{0}",
            message));
    }
    throw AppFailure(
        localized("Capture Oneの操作を完了できませんでした。成功扱いにはしていません。\n{0}（{1}）",
                  message, number));
}

QString CaptureOneBridge::appleScriptText(const QString& value) {
    // Backslashes first, so that the escapes added after them are not doubled again.
    QString escaped = value;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    escaped.replace(u'\r', QStringLiteral("\\r"));
    escaped.replace(u'\n', QStringLiteral("\\n"));
    return u'"' + escaped + u'"';
}

QString CaptureOneBridge::appleScriptList(const QStringList& values) {
    QStringList literals;
    literals.reserve(values.size());
    for (const QString& value : values) {
        literals.append(appleScriptText(value));
    }
    return u'{' + literals.join(u',') + u'}';
}

QStringList CaptureOneBridge::stringList(const ScriptValue& value) {
    if (value.isAbsent()) {
        throw AppFailure(localized("Capture Oneの応答が不完全です。"));
    }
    QStringList texts;
    const int count = value.numberOfItems();
    texts.reserve(count);
    for (int index = 1; index <= count; ++index) {
        const std::optional<QString> text = value.item(index).stringValue();
        if (!text) {
            throw AppFailure(localized("Capture Oneの名前やIDを読み取れません。"));
        }
        texts.append(*text);
    }
    return texts;
}

std::optional<QString> CaptureOneBridge::installedVersion() const {
    if (!m_locator) {
        return std::nullopt;
    }
    return m_locator->shortVersion(applicationIdentifier);
}

}  // namespace korvane

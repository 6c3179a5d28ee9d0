#include "names/ListSummaries.h"
#include "names/NameEngine.h"
#include "platform/AtomicWriter.h"
#include "platform/Panels.h"
#include "records/Localization.h"
#include "records/PlatformWording.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

void WorkspaceStore::copyNames(const std::optional<QStringList>& names, const QString& kind) {
    const std::optional<PhotoList> list = activeList();
    if (!list) {
        return;
    }
    const QStringList copied = names ? *names : rowNames(*list);
    if (copied.isEmpty()) {
        setError(localized("コピーできるファイル名がありません。"));
        return;
    }
    for (const QString& name : copied) {
        if (!isStorableName(name)) {
            setError(localized("コピーできるファイル名がありません。"));
            return;
        }
    }
    if (!m_services.pasteboard->writeString(copied.join(QLatin1Char('\n')))) {
        setError(localized("コピーできませんでした。"));
        return;
    }
    if (appendHistory(list->id, kind, copied)) {
        setStatus(localized("{0}件をコピーしました。", copied.size()));
        return;
    }
    setError(localized("コピーは完了しましたが、履歴の保存に失敗しました。\n") +
             m_error.value_or(QString()));
}

void WorkspaceStore::exportNamesText() {
    const std::optional<PhotoList> list = activeList();
    if (!list) {
        return;
    }
    // Read before the panel on purpose: what is written is what the user asked to export.
    const QStringList names = rowNames(*list);
    if (names.isEmpty()) {
        return;
    }
    SavePanelRequest request;
    request.title = localized("ファイル名リストを書き出す");
    request.proposedFileName =
        QString(list->title).replace(QLatin1Char('/'), QLatin1Char('_')) + QStringLiteral(".txt");
    request.allowedContentTypes = {ContentType::plainText};
    const std::optional<QUrl> target = m_services.panels->runSavePanel(request);
    if (!target) {
        return;
    }
    if (!target->isLocalFile()) {
        setError(platformWording(PlatformText::fileOnThisComputer));
        return;
    }
    const QByteArray bytes = (names.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (const std::optional<AtomicWriteFailure> failure =
            writeFileAtomically(target->toLocalFile(), bytes)) {
        setError(failure->description);
        return;
    }
    appendHistory(list->id, localized("テキストを書き出し"), names);
    setStatus(localized("ファイル名リストを書き出しました。"));
}

}  // namespace korvane

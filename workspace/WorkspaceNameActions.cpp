#include "import/TextLines.h"
#include "names/NameEngine.h"
#include "names/NameRows.h"
#include "platform/UnicodeText.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

constexpr qsizetype textByteLimit = 8'000'000;
constexpr qsizetype typedNameByteLimit = 1024;

// Spaces and tabs only: a typed line is checked without its surrounding blanks, but it never
// holds a line break by now.
bool isBlank(QChar character) {
    return character == QLatin1Char('\t') || character.category() == QChar::Separator_Space;
}

QString trimmedBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start))) {
        ++start;
    }
    while (end > start && isBlank(text.at(end - 1))) {
        --end;
    }
    return text.mid(start, end - start);
}

bool isTypedName(const QString& line) {
    const QString name = trimmedBlanks(line);
    const qsizetype bytes = utf8Length(name);
    return bytes >= 1 && bytes <= typedNameByteLimit && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !containsControlCharacter(name);
}

}  // namespace

bool WorkspaceStore::admitsTextOfSize(qsizetype utf8Bytes) {
    if (utf8Bytes > textByteLimit) {
        setError(localized("本文は8MB以内で追加してください。"));
        return false;
    }
    return true;
}

bool WorkspaceStore::addText(const QString& text, bool manual) {
    const std::optional<PhotoList> list = activeList();
    if (!list) {
        return false;
    }
    if (!admitsTextOfSize(utf8Length(text))) {
        return false;
    }
    QStringList kept;
    for (const QString& line : splitAtNewlines(text)) {
        if (!line.trimmed().isEmpty()) {
            kept.append(line);
        }
    }
    if (manual) {
        for (const QString& line : kept) {
            if (!isTypedName(line)) {
                setError(localized(
                    "ファイル名を1行に1件ずつ入力してください。パス・制御文字は使えません。"));
                return false;
            }
        }
    }

    SelectionSource source;
    source.label = manual ? localized("手動で追加") : localized("メール・本文");
    source.kind = manual ? QStringLiteral("manual") : QStringLiteral("text");
    source.originalText = text;
    source.importedAt = now();
    for (const QString& line : kept) {
        TextRecord record;
        record.text = line;
        record.page = 1;
        record.ocr = false;
        record.authoritative = manual;
        source.records.append(record);
    }
    const QList<NameEntry> entries = makeEntries(source, list->rule);
    if (entries.isEmpty()) {
        setError(localized(
            "ファイル名が見つかりません。ファイル名の設定を確認するか、「手動で名前を追加」を使ってください。"));
        return false;
    }
    if (!updateList(list->id, [&source, &entries](PhotoList& target) {
            target.sources.append(source);
            target.entries.append(entries);
        })) {
        return false;
    }
    setStatus(localized("{0}件の名前を追加しました。", entries.size()));
    return true;
}

bool WorkspaceStore::correctName(const NameRow& row, const QString& name, bool confirmed) {
    const QString normalized = normalizeName(name);
    if (!isStorableName(normalized)) {
        setError(localized("ファイル名を1行で入力してください。パスや制御文字は使えません。"));
        return false;
    }
    return updateList(std::nullopt, [&row, &normalized, confirmed](PhotoList& list) {
        for (NameEntry& entry : list.entries) {
            if (row.entryIDs.contains(entry.id)) {
                entry.name = normalized;
                entry.needsReview = !confirmed;
            }
        }
    });
}

void WorkspaceStore::excludeSelectedRow() {
    const std::optional<NameRow> row = selectedNameRow();
    if (!row) {
        return;
    }
    const QSet<QUuid> ids(row->entryIDs.cbegin(), row->entryIDs.cend());
    if (excludeEntries(std::nullopt, ids)) {
        setSelectedRow(std::nullopt);
    }
}

void WorkspaceStore::clearList() {
    if (m_busy) {
        return;
    }
    const std::optional<PhotoList> list = activeList();
    if (!list) {
        return;
    }
    QSet<QUuid> ids;
    for (const NameEntry& entry : list->entries) {
        if (!entry.excluded) {
            ids.insert(entry.id);
        }
    }
    if (ids.isEmpty()) {
        return;
    }
    if (!excludeEntries(list->id, ids)) {
        return;
    }
    setClearedNames(ClearedNames{list->id, ids});
    setSelectedRow(std::nullopt);
    setStatus(localized("一覧をクリアしました。取り込んだファイルと履歴は残しています。"));
}

bool WorkspaceStore::canUndoClear() const {
    if (!m_clearedNames) {
        return false;
    }
    const std::optional<PhotoList> list = activeList();
    if (!list || list->id != m_clearedNames->listID) {
        return false;
    }
    for (const NameEntry& entry : list->entries) {
        if (entry.excluded && m_clearedNames->entryIDs.contains(entry.id)) {
            return true;
        }
    }
    return false;
}

void WorkspaceStore::undoClear() {
    if (m_busy || !canUndoClear()) {
        return;
    }
    const ClearedNames cleared = *m_clearedNames;
    if (!updateList(cleared.listID, [&cleared](PhotoList& list) {
            for (NameEntry& entry : list.entries) {
                if (cleared.entryIDs.contains(entry.id)) {
                    entry.excluded = false;
                }
            }
        })) {
        return;
    }
    setClearedNames(std::nullopt);
    setSelectedRow(std::nullopt);
    setStatus(localized("クリアする前の名前を一覧に戻しました。"));
}

}  // namespace korvane

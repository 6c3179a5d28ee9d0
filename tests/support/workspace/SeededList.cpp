#include "tests/support/workspace/SeededList.h"

#include "store/Repository.h"

namespace korvane::test {

namespace {

QUuid fixedID(int counter) {
    return QUuid(
        QStringLiteral("{5eed0000-0000-4000-8000-%1}").arg(counter, 12, 10, QLatin1Char('0')));
}

SelectionSource source(int counter, const QString& label, const QString& kind) {
    SelectionSource made;
    made.id = fixedID(counter);
    made.label = label;
    made.kind = kind;
    made.importedAt = QDateTime(QDate(2026, 9, 28), QTime(10, 0), Qt::UTC);
    return made;
}

NameEntry entry(int counter, const QString& name, const SelectionSource& from,
                bool needsReview = false, bool excluded = false) {
    NameEntry made;
    made.id = fixedID(counter);
    made.name = name;
    made.original = name;
    made.sourceID = from.id;
    made.needsReview = needsReview;
    made.excluded = excluded;
    made.page = 1;
    return made;
}

ListHistory historyItem(int position, const QString& kind, const QStringList& names) {
    ListHistory item;
    item.id = seeded::historyIDs().at(position);
    item.at = seeded::historyDates().at(position);
    item.kind = kind;
    item.names = names;
    return item;
}

}  // namespace

namespace seeded {

const QStringList& rowNames() {
    static const QStringList names{QStringLiteral("_0928_0001"), QStringLiteral("_0928_0002"),
                                   QStringLiteral("_0928_0003"), QStringLiteral("IMG_0005"),
                                   QStringLiteral("img_0005"),   QStringLiteral("_0928_0006")};
    return names;
}

const QList<QUuid>& historyIDs() {
    static const QList<QUuid> ids{fixedID(901), fixedID(902), fixedID(903), fixedID(904)};
    return ids;
}

const QList<QDateTime>& historyDates() {
    static const QList<QDateTime> dates{QDateTime(QDate(2026, 9, 28), QTime(11, 5), Qt::UTC),
                                        QDateTime(QDate(2026, 9, 29), QTime(9, 30), Qt::UTC),
                                        QDateTime(QDate(2026, 10, 1), QTime(14, 45), Qt::UTC),
                                        QDateTime(QDate(2026, 10, 2), QTime(8, 15), Qt::UTC)};
    return dates;
}

}  // namespace seeded

bool seedList(WorkspaceStore& store) {
    return store.updateList(std::nullopt, [](PhotoList& list) {
        const SelectionSource mail = source(1, seeded::mail, QStringLiteral("text"));
        const SelectionSource page = source(2, seeded::page, QStringLiteral("pdf"));
        SelectionSource scan = source(3, seeded::scan, QStringLiteral("image"));
        scan.notices = {seeded::notice};
        list.sources = {mail, page, scan};
        list.entries = {
            entry(11, QStringLiteral("_0928_0001"), mail),
            entry(12, QStringLiteral("_0928_0002"), page, true),
            entry(13, QStringLiteral("_0928_0001"), page),
            entry(14, QStringLiteral("_0928_0003"), page, true),
            entry(15, QStringLiteral("IMG_0005"), mail),
            entry(16, QStringLiteral("img_0005"), page),
            entry(17, QStringLiteral("_0928_0004"), mail, false, true),
            entry(18, QStringLiteral("_0928_0006"), scan),
            entry(19, QStringLiteral("_0928_0007"), scan, false, true),
        };

        RawReference reference;
        reference.folderName = QStringLiteral("RAW");
        reference.checkedAt = QDateTime(QDate(2026, 9, 28), QTime(12, 0), Qt::UTC);
        reference.files = {
            {QStringLiteral("_0928_0001.CR3"), QStringLiteral("_0928_0001.CR3")},
            {QStringLiteral("_0928_0006.CR3"), QStringLiteral("A/_0928_0006.CR3")},
            {QStringLiteral("_0928_0006.CR3"), QStringLiteral("B/_0928_0006.CR3")},
            {QStringLiteral("_0928_0003.CR3"), QStringLiteral("_0928_0003.CR3")},
        };
        list.reference = reference;

        ListHistory selection =
            historyItem(0, QStringLiteral("Capture Oneで選択"),
                        {QStringLiteral("_0928_0001"), QStringLiteral("_0928_0002"),
                         QStringLiteral("_0928_0003")});
        selection.documentName = QStringLiteral("Wedding 2026");
        selection.collectionName = QStringLiteral("Selects");
        selection.captureVersion = QStringLiteral("16.4");
        selection.note = QStringLiteral("★5を付けました。");
        ListHistory copy = historyItem(1, QStringLiteral("リストをコピー"),
                                       {QStringLiteral("_0928_0001"), QStringLiteral("IMG_0005")});
        ListHistory exported =
            historyItem(2, QStringLiteral("テキストを書き出し"), {QStringLiteral("_0928_0006")});
        exported.documentName = QStringLiteral("doc");
        QStringList many;
        for (int number = 1; number <= 120; ++number) {
            many.append(QStringLiteral("_1001_%1").arg(number, 4, 10, QLatin1Char('0')));
        }
        ListHistory large = historyItem(3, QStringLiteral("履歴のリストをコピー"), many);
        large.collectionName = QStringLiteral("Album");
        list.history = {selection, copy, exported, large};
    });
}

void saveWithMarkUndo(Database db, const QString& root) {
    CaptureMarkUndo undo;
    undo.id = fixedID(950);
    undo.listID = db.activeListID.value_or(QUuid());
    undo.documentID = QStringLiteral("document-1");
    undo.documentName = QStringLiteral("Wedding 2026");
    undo.collectionID = QStringLiteral("collection-1");
    undo.createdAt = QDateTime(QDate(2026, 10, 2), QTime(9, 0), Qt::UTC);
    undo.completed = true;
    CaptureMarkChange change;
    change.variantID = QStringLiteral("variant-1");
    change.after.rating = 5;
    undo.changes = {change};
    db.captureMarkUndo = undo;
    // Loaded first, so the save is not taken for a change made behind the repository's back.
    Repository repository(root);
    repository.load();
    repository.save(db);
}

}  // namespace korvane::test

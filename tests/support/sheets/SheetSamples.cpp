#include "tests/support/sheets/SheetSamples.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "store/Database.h"
#include "store/Repository.h"
#include "tests/support/documents/TypedPdf.h"

namespace korvane::test {

namespace {

CaptureVariant photo(const QString& id, const QString& name, int position, const QString& folder,
                     bool visible = true) {
    return CaptureVariant{id, name, visible, position,
                          QStringLiteral("/Volumes/Shoot/") + folder + QLatin1Char('/') + name};
}

PhotoList listAt(const QString& title, const QString& client, const QDateTime& updatedAt,
                 const QDateTime& lastOpenedAt, bool archived) {
    PhotoList list;
    list.title = title;
    list.clientName = client;
    list.createdAt = updatedAt.addDays(-3);
    list.updatedAt = updatedAt;
    list.lastOpenedAt = lastOpenedAt;
    list.archived = archived;
    return list;
}

NameEntry entryOf(const QString& name, const QUuid& sourceID) {
    NameEntry entry;
    entry.name = name;
    entry.original = name;
    entry.sourceID = sourceID;
    entry.page = 1;
    return entry;
}

}  // namespace

PlanSession mixedPlanSession() {
    return {
        {QStringLiteral("_0412_0001"), QStringLiteral("_0412_0002"), QStringLiteral("_0412_0003"),
         QStringLiteral("_0412_0004"), QStringLiteral("_0412_0005")},
        {photo(QStringLiteral("v1"), QStringLiteral("_0412_0001.CR3"), 1,
               QStringLiteral("Capture")),
         photo(QStringLiteral("v2a"), QStringLiteral("_0412_0002.CR3"), 2,
               QStringLiteral("Capture")),
         photo(QStringLiteral("v2b"), QStringLiteral("_0412_0002.CR3"), 3,
               QStringLiteral("Selects")),
         photo(QStringLiteral("v2c"), QStringLiteral("_0412_0002.CR3"), 4,
               QStringLiteral("Rejects"), false),
         photo(QStringLiteral("v3a"), QStringLiteral("_0412_0003.CR3"), 5,
               QStringLiteral("Capture")),
         photo(QStringLiteral("v3b"), QStringLiteral("_0412_0003.CR3"), 6,
               QStringLiteral("Capture")),
         photo(QStringLiteral("v4"), QStringLiteral("_0412_0004.CR3"), 7, QStringLiteral("Capture"),
               false)}};
}

PlanSession choosablePlanSession() {
    const PlanSession mixed = mixedPlanSession();
    PlanSession session;
    session.names = mixed.names.mid(0, 3);
    for (const CaptureVariant& photo : mixed.photos) {
        if (photo.visible && session.names.contains(photo.name.section(QLatin1Char('.'), 0, 0))) {
            session.photos.append(photo);
        }
    }
    return session;
}

CaptureSnapshot snapshotOf(const PlanSession& session) {
    CaptureSnapshot snapshot;
    snapshot.version = QStringLiteral("16.4.2.12");
    snapshot.documentID = QStringLiteral("doc-1");
    snapshot.documentName = QStringLiteral("Tanaka Wedding");
    snapshot.collectionID = QStringLiteral("col-1");
    snapshot.collectionName = QStringLiteral("Capture");
    snapshot.variants = session.photos;
    return snapshot;
}

QList<PhotoList> catalogueLists(const QDateTime& now) {
    const auto daysAgo = [&now](int days) { return now.addDays(-days); };
    return {
        listAt(QStringLiteral("Spring Lookbook"), QStringLiteral("Studio Aoi"), daysAgo(1),
               daysAgo(1), false),
        listAt(QStringLiteral("ＳＵＭＭＥＲ ＣＡＭＰＡＩＧＮ"), QStringLiteral("ﾆｼﾀﾞ商店"),
               daysAgo(30), now.addSecs(-60), false),
        listAt(QStringLiteral("ｶﾀﾛｸﾞ撮影 2025"), QStringLiteral("Café Lumière"), daysAgo(3),
               daysAgo(9), false),
        listAt(QStringLiteral("カタログ撮影 2024"), QStringLiteral("Café Lumière"), daysAgo(200),
               daysAgo(200), true),
        listAt(QStringLiteral("田中様 結婚式"), QStringLiteral("ウェディング・ハナ"), daysAgo(2),
               daysAgo(5), false),
        listAt(QStringLiteral("卒業アルバム　個人写真"), QStringLiteral("北高校"), daysAgo(90),
               daysAgo(60), true),
    };
}

QList<PhotoList> manyLists(qsizetype count, const QDateTime& now) {
    static const QStringList titles{QStringLiteral("Spring Lookbook"),
                                    QStringLiteral("ＳＵＭＭＥＲ ＣＡＭＰＡＩＧＮ"),
                                    QStringLiteral("ｶﾀﾛｸﾞ撮影"),
                                    QStringLiteral("田中様 結婚式"),
                                    QStringLiteral("卒業アルバム　個人写真"),
                                    QStringLiteral("Café menu")};
    static const QStringList clients{QStringLiteral("Studio Aoi"), QStringLiteral("ﾆｼﾀﾞ商店"),
                                     QStringLiteral("Café Lumière"),
                                     QStringLiteral("ウェディング・ハナ")};
    QList<PhotoList> lists;
    lists.reserve(count);
    for (qsizetype at = 0; at < count; ++at) {
        const QString title =
            titles.at(at % titles.size()) + QStringLiteral(" ") + QString::number(at);
        lists.append(listAt(title, clients.at(at % clients.size()), now.addSecs(-at * 3600),
                            now.addSecs(-(at % 17) * 7200), at % 5 == 0));
    }
    return lists;
}

QByteArray samplePdf(int pages) {
    std::vector<QStringList> content;
    for (int page = 0; page < pages; ++page) {
        QStringList lines{QStringLiteral("Selects page %1").arg(page + 1)};
        for (int line = 1; line <= 8; ++line) {
            lines.append(QStringLiteral("_0412_%1").arg(page * 8 + line, 4, 10, QLatin1Char('0')));
        }
        content.push_back(lines);
    }
    return typedPdf(content);
}

QByteArray sampleJpeg(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xf4, 0xf1, 0xea));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), qMax(1, width / 400)));
    QFont font = painter.font();
    font.setPixelSize(qMax(8, height / 24));
    painter.setFont(font);
    for (int row = 0; row < 8; ++row) {
        painter.drawText(QPointF(width / 20.0, height / 10.0 * (row + 1.5)),
                         QStringLiteral("_0412_%1.jpg").arg(row + 1, 4, 10, QLatin1Char('0')));
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

QByteArray shiftJisText() {
    // 写 (8E CA) and 真 (90 5E) in Shift-JIS.
    return QByteArray("IMG_0001 \x8E\xCA\x90\x5E\r\nIMG_0002\r\n");
}

QByteArray namesText(qint64 size) {
    QByteArray bytes;
    bytes.reserve(size);
    for (int at = 1; bytes.size() < size; ++at) {
        bytes.append(
            QStringLiteral("_0412_%1\n").arg(at % 10000, 4, 10, QLatin1Char('0')).toUtf8());
    }
    bytes.truncate(size);
    return bytes;
}

QList<SampleFile> sampleSourceFiles() {
    return {
        {QStringLiteral("セレクト一覧.pdf"), QStringLiteral("pdf"), QStringLiteral("pdf"),
         samplePdf(2)},
        {QStringLiteral("list-small.jpg"), QStringLiteral("image"), QStringLiteral("jpg"),
         sampleJpeg(400, 300)},
        {QStringLiteral("list-large.jpg"), QStringLiteral("image"), QStringLiteral("jpg"),
         sampleJpeg(3000, 2000)},
        {QStringLiteral("selects.csv"), QStringLiteral("text"), QStringLiteral("csv"),
         QByteArray("name,comment\n_0412_0001,cover\n_0412_0002,\n")},
        {QStringLiteral("shift-jis.txt"), QStringLiteral("text"), QStringLiteral("txt"),
         shiftJisText()},
        {QStringLiteral("large.txt"), QStringLiteral("text"), QStringLiteral("txt"),
         namesText(9'000'000)},
    };
}

PhotoList saveSourcesList(const QString& storeRoot, const QList<SampleFile>& files) {
    Repository repository(storeRoot);
    Database db = repository.load();
    PhotoList list;
    list.title = QStringLiteral("田中様 結婚式");
    int number = 1;
    for (const SampleFile& file : files) {
        SelectionSource source;
        source.label = file.label;
        source.kind = file.kind;
        source.storedFile = repository.storeAttachment(file.bytes, file.extension);
        for (int copy = 0; copy < 2; ++copy, ++number) {
            const QString name = QStringLiteral("_0412_%1").arg(number, 4, 10, QLatin1Char('0'));
            TextRecord record;
            record.text = name;
            record.page = 1;
            source.records.append(record);
            list.entries.append(entryOf(name, source.id));
        }
        list.sources.append(source);
    }
    SelectionSource pasted;
    pasted.label = QStringLiteral("メール・本文");
    pasted.kind = QStringLiteral("text");
    pasted.originalText = QStringLiteral("田中です。\nセレクトは次の通りです。\n_0412_0101\n");
    TextRecord record;
    record.text = QStringLiteral("_0412_0101");
    record.page = 1;
    pasted.records.append(record);
    list.entries.append(entryOf(record.text, pasted.id));
    list.sources.append(pasted);
    db.lists.prepend(list);
    db.activeListID = list.id;
    repository.save(db);
    return list;
}

void saveLists(const QString& storeRoot, const QList<PhotoList>& lists) {
    Repository repository(storeRoot);
    Database db = repository.load();
    db.lists = lists;
    db.activeListID = lists.isEmpty() ? std::nullopt : std::optional<QUuid>(lists.first().id);
    repository.save(db);
}

}  // namespace korvane::test

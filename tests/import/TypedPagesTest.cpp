#include <gtest/gtest.h>

#include "import/PdfFile.h"
#include "import/PdfPages.h"
#include "names/NameRows.h"
#include "records/Localization.h"
#include "tests/support/documents/TypedPages.h"

namespace korvane {
namespace {

NamingRule dateRule() {
    NamingRule rule;
    rule.profile = NameProfile::date;
    return rule;
}

struct PageRead {
    PdfPageReading reading;
    QStringList names;  // of the page's entries
};

// The page read as the import reads it, with the engine of this thread.
PageRead readTypedPage(const QStringList& lines, const test::TypedPdfLayout& layout) {
    const PdfFile file(test::typedPdf({lines}, layout));
    EXPECT_EQ(file.state(), PdfFile::State::open);
    PageRead read;
    read.reading =
        ImportService::readPDFPage(PdfPage{file, 0}, 0, dateRule(), threadTextRecognizer());
    SelectionSource source;
    source.records = read.reading.records;
    for (const NameEntry& entry : makeEntries(source, dateRule())) {
        read.names.append(entry.name);
    }
    return read;
}

QStringList addedNames(const PdfPageReading& reading) {
    QStringList added;
    for (const TextRecord& record : reading.records) {
        if (record.ocr && record.authoritative) {
            added.append(record.text);
        }
    }
    return added;
}

QString pageNotice() {
    return localized(
        "{0}ページ目のPDF文字と画像の読み取りが一致しません。元のPDFで枚数・名前を確認してください。",
        1);
}

// A typed page's rendering reads as its text: no notice, nothing added, and its memos, dates,
// times, pages and phone numbers give no name.
TEST(TypedPages, ReadAsTheirOwnTextInEveryLayout) {
    for (const test::TypedPage& page : test::typedPages()) {
        const PageRead read = readTypedPage(page.lines, page.layout);
        EXPECT_TRUE(read.reading.notices.isEmpty()) << page.layoutName;
        EXPECT_TRUE(addedNames(read.reading).isEmpty())
            << page.layoutName << ": " << addedNames(read.reading).join(' ').toStdString();
        EXPECT_EQ(read.names, page.names) << page.layoutName;
    }
}

// Where the page's text and its ink disagree, the notice still comes, and the name only the ink
// shows is added.
TEST(TypedPages, StillNoticeANameTheTextLacksOrGivesOtherwise) {
    for (const test::TypedPage& page : test::typedPages()) {
        const QString name = page.names.value(page.names.size() / 2);
        {
            test::TypedPdfLayout layout = page.layout;
            layout.drawnWords = {{name, {}}};
            const PageRead read = readTypedPage(page.lines, layout);
            EXPECT_EQ(read.reading.notices, QStringList{pageNotice()})
                << page.layoutName << ": " << name.toStdString() << " only drawn";
            EXPECT_EQ(addedNames(read.reading), QStringList{name}) << page.layoutName;
        }
        {
            QString drawn = name;
            drawn.back() = drawn.back() == QLatin1Char('9') ? QLatin1Char('0')
                                                            : QChar(drawn.back().unicode() + 1);
            QStringList lines = page.lines;
            lines.replaceInStrings(name, drawn);
            test::TypedPdfLayout layout = page.layout;
            layout.drawnWords = {{drawn, name}};
            const PageRead read = readTypedPage(lines, layout);
            EXPECT_EQ(read.reading.notices, QStringList{pageNotice()})
                << page.layoutName << ": " << drawn.toStdString() << " drawn over "
                << name.toStdString();
            EXPECT_EQ(addedNames(read.reading), QStringList{drawn}) << page.layoutName;
        }
    }
}

}  // namespace
}  // namespace korvane

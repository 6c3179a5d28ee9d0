#include <limits>

#include <gtest/gtest.h>

#include "import/ContentDraws.h"
#include "import/reader/ReaderProtocol.h"

namespace korvane::reader {
namespace {

PageRead samplePage() {
    TextRecord typed{"_0928_0001", 3, false, false, std::nullopt};
    TextRecord recognised{QString::fromUtf8("写真 _0928_0002"), 3, true, true, 0.75F};
    return PageRead{2, {typed, recognised}, {QStringLiteral("notice")}};
}

TEST(ReaderProtocol, MessagesComeBackAsTheyWereSent) {
    Job job;
    job.kind = JobKind::readPages;
    job.fileId = 0x1122334455667788ULL;
    job.item = 4;
    job.firstPage = 7;
    job.pageCount = 1;
    job.rule.profile = NameProfile::custom;
    job.rule.templates = QStringLiteral("IMG_####");
    job.rule.caseSensitive = false;
    job.languageCode = QStringLiteral("en");
    EXPECT_EQ(decodeJob(encodeJob(job)), job);
    job.kind = JobKind::renderPage;
    job.pixelWidth = 1400;
    EXPECT_EQ(decodeJob(encodeJob(job)), job);

    // A kind this side does not know still comes through, for the parent to word.
    const Answer answers[] = {Opened{150},
                              samplePage(),
                              Finished{},
                              Failure{FailureKind::pdfPageCannotOpen, 7},
                              Failure{static_cast<FailureKind>(200), -1},
                              PageSizes{{QSizeF(595.5, 842), QSizeF(842, 595.5)}},
                              PageImage{3, 1400, 1980, 5600}};
    for (const Answer& answer : answers) {
        EXPECT_EQ(decodeAnswer(encodeAnswer(answer)), answer);
    }
}

TEST(ReaderProtocol, AnythingButOneWholeMessageIsRefused) {
    const QByteArray page = encodeAnswer(samplePage());
    for (qsizetype length = 0; length < page.size(); ++length) {
        EXPECT_FALSE(decodeAnswer(page.left(length))) << "cut at " << length;
    }
    EXPECT_FALSE(decodeAnswer(page + '\0')) << "a byte too many";

    QByteArray otherVersion = page;
    otherVersion[0] = static_cast<char>(protocolVersion + 1);
    QByteArray hugeCount = page;
    // The record count right after the header and the page index.
    hugeCount.replace(6, 4, QByteArray(4, '\xff'));
    QByteArray badText = page;
    badText[14] = '\xc3';  // the first record's first byte, now a lone lead byte
    QByteArray badBoolean = encodeAnswer(PageRead{0, {TextRecord{"a", 1, false, false, {}}}, {}});
    badBoolean[23] = 2;  // the record's ocr flag
    const QByteArray noPixels = encodeAnswer(PageImage{0, 0, 10, 40});
    const QByteArray flatPage = encodeAnswer(PageSizes{{QSizeF(595, 0)}});
    const QByteArray endlessPage =
        encodeAnswer(PageSizes{{QSizeF(595, std::numeric_limits<double>::infinity())}});
    for (const QByteArray& garbage :
         {otherVersion, hugeCount, badText, badBoolean, encodeJob(Job{}), QByteArray("\x01\x09"),
          noPixels, flatPage, endlessPage}) {
        EXPECT_FALSE(decodeAnswer(garbage)) << garbage.toHex().toStdString();
    }
    EXPECT_FALSE(decodeJob(encodeAnswer(Finished{})));

    const char tooLong[4] = {'\x01', '\x00', '\x00', '\x01'};
    EXPECT_FALSE(frameLength(tooLong, largestAnswer));
    EXPECT_EQ(frameLength(framed("abc").constData(), largestAnswer), 3U);
}

PageRead pageOf(qsizetype records, qsizetype textBytes, qsizetype notices) {
    const TextRecord record{QString(textBytes, QLatin1Char('x')), 1, false, false, std::nullopt};
    return PageRead{0, QList<TextRecord>(records, record), QStringList(notices, "n")};
}

TEST(ReaderProtocol, APageAnswerIsBoundedBeforeItsRecordsAreMade) {
    const qsizetype records = largestPageRecords;
    const qsizetype text = largestPageText;
    const struct {
        const char* what;
        PageRead page;
        bool accepted;
    } cases[] = {
        {"the most records", pageOf(records, 1, 0), true},
        {"a record too many", pageOf(records + 1, 0, 0), false},
        {"the most text", pageOf(4, text / 4, 0), true},
        {"a byte too many", pageOf(1, text + 1, 0), false},
        {"a notice's text counts", pageOf(1, text, 1), false},
        {"a notice too many", pageOf(0, 0, largestPageNotices + 1), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeAnswer(encodeAnswer(c.page)).has_value(), c.accepted) << c.what;
    }
}

std::vector<std::string> drawsIn(const std::string& content, size_t piece) {
    std::vector<std::string> names;
    ContentDraws draws([&](ContentOperator op, const std::string& name) {
        if (op == ContentOperator::draw) {
            names.push_back(name);
        }
        return true;
    });
    for (size_t at = 0; at < content.size(); at += piece) {
        const std::string part = content.substr(at, piece);
        draws.feed(reinterpret_cast<const unsigned char*>(part.data()), part.size());
    }
    draws.finish();
    return names;
}

TEST(ContentDraws, FindsEveryDrawHoweverTheStreamIsCut) {
    const std::string content =
        "q /Im#201 Do Q (a string /Fake Do with \\) and (nested) parens) Tj\n"
        "% a comment /Fake Do\n<48656c6c6f> Tj /P << /MCID 0 >> BDC /X Do "
        "BI /W 1 /H 1 ID \x01/Fake Do\x02 EI /Y Do 12 Do /Z\nDo";
    for (const size_t piece : {size_t{1}, size_t{3}, size_t{1000}}) {
        EXPECT_EQ(drawsIn(content, piece), (std::vector<std::string>{"/Im 1", "/X", "/Y", "/Z"}))
            << "pieces of " << piece;
    }
}

TEST(ContentDraws, ReportsThePaintsAndThePatternTheyMayUse) {
    using Op = ContentOperator;
    std::vector<std::pair<Op, std::string>> seen;
    ContentDraws draws([&](Op op, const std::string& name) {
        seen.emplace_back(op, name);
        return true;
    });
    const std::string content =
        "/Pattern cs /P scn q 0 0 9 9 re f* Q 1 0 0 RG /Q SCN B (x) Tj 0.5 /U scn S /CS0 CS "
        "/Im Do 12 0 obj scn";
    draws.feed(reinterpret_cast<const unsigned char*>(content.data()), content.size());
    draws.finish();
    const std::vector<std::pair<Op, std::string>> expected = {
        {Op::fillColour, ""},     {Op::fillColour, "/P"},  {Op::save, ""},
        {Op::fill, ""},           {Op::restore, ""},       {Op::strokeColour, ""},
        {Op::strokeColour, "/Q"}, {Op::fillAndStroke, ""}, {Op::showText, ""},
        {Op::fillColour, "/U"},   {Op::stroke, ""},        {Op::strokeColour, ""},
        {Op::draw, "/Im"},        {Op::fillColour, ""}};
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace korvane::reader

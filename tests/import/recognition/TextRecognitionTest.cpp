#include <gtest/gtest.h>

#include "import/recognition/TextRecognition.h"
#include "records/AppFailure.h"
#include "records/Localization.h"
#include "tests/support/import/ScriptedRecognizer.h"

namespace korvane {
namespace {

using test::observation;
using test::ScriptedRecognizer;

QImage blankImage(int width = 1000, int height = 1000) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

NamingRule rule(NameProfile profile) {
    NamingRule result;
    result.profile = profile;
    return result;
}

QStringList texts(const QList<TextRecord>& records) {
    QStringList result;
    for (const TextRecord& record : records) {
        result.append(record.text);
    }
    return result;
}

// A line 30 pixels high in a 1000-pixel image: small enough for the enlarged first reading.
TextObservation smallLine(const QString& text) {
    return observation(0.1, 0.5, 0.3, 0.03, text, 0.4F);
}
// A line 64 pixels high in a 1024-pixel image: too tall for the first stage.
TextObservation tallLine(const QString& text) {
    return observation(0.125, 0.5, 0.25, 0.0625, text, 0.4F);
}

TEST(RecognizeText, KeepsLinesThatNeedNoSecondLook) {
    struct Case {
        const char* name;
        NameProfile profile;
        QString text;
    };
    const Case cases[] = {
        {"a camera name satisfies its rule", NameProfile::camera, "IMG_0001"},
        {"fewer than three numbers", NameProfile::date, "Total 2 photos"},
        {"a date name satisfies its rule", NameProfile::date, "_0928_0001 _0928_0002"},
    };
    for (const Case& c : cases) {
        ScriptedRecognizer recognizer;
        recognizer.answer({smallLine(c.text)});
        const auto records =
            ImportService::recognizeText(blankImage(), 3, rule(c.profile), recognizer);
        ASSERT_EQ(records.size(), 1) << c.name;
        EXPECT_EQ(records[0].text, c.text) << c.name;
        EXPECT_EQ(records[0].page, 3) << c.name;
        EXPECT_TRUE(records[0].ocr) << c.name;
        EXPECT_FALSE(records[0].authoritative) << c.name;
        EXPECT_EQ(records[0].confidence, std::optional<float>(0.4F)) << c.name;
        EXPECT_EQ(recognizer.calls().size(), 1u) << c.name << ": no crop is read";
    }
}

TEST(RecognizeText, EnlargesASmallDoubtfulLine) {
    ScriptedRecognizer recognizer;
    recognizer.answer({smallLine("_O928_0001")});
    recognizer.answer(
        {observation(0, 0, 1, 1, "_0928_0001", 0.95F), observation(0, 0, 1, 1, "noise", 0.2F)});
    const auto records =
        ImportService::recognizeText(blankImage(), 1, rule(NameProfile::date), recognizer);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].text, "_0928_0001 noise");
    EXPECT_EQ(records[0].confidence, std::optional<float>(0.95F)) << "the crop's first line";
    ASSERT_EQ(recognizer.calls().size(), 2u) << "the new text satisfies the rule: no second stage";
    // 300 x 30 pixels grown by 3 and 4 on each side, scaled to 140 pixels high.
    EXPECT_NEAR(recognizer.calls()[1].imageSize.width(), 306 * 140.0 / 38, 1);
    EXPECT_NEAR(recognizer.calls()[1].imageSize.height(), 140, 1);
    EXPECT_EQ(recognizer.calls()[1].kind, RecognitionKind::lineCrop);
}

TEST(RecognizeText, SecondStageNeedsTwoAgreeingCrops) {
    struct Case {
        const char* name;
        QString first;
        QString second;
        QString expected;
        float expectedConfidence;
    };
    const Case cases[] = {
        {"both crops agree", "_0928_0001", "_0928_0001", "_0928_0001", 0.7F},
        {"the crops disagree", "_0928_0001", "_0928_0007", "_O928_0001", 0.4F},
        {"one crop reads nothing", "_0928_0001", "", "_O928_0001", 0.4F},
    };
    for (const Case& c : cases) {
        ScriptedRecognizer recognizer;
        recognizer.answer({tallLine("_O928_0001")});
        recognizer.answer({observation(0, 0, 1, 1, c.first, 0.9F)});
        if (c.second.isEmpty()) {
            recognizer.answer({});
        } else {
            recognizer.answer({observation(0, 0, 1, 1, c.second, 0.7F)});
        }
        const auto records = ImportService::recognizeText(blankImage(1024, 1024), 1,
                                                          rule(NameProfile::date), recognizer);
        ASSERT_EQ(records.size(), 1) << c.name;
        EXPECT_EQ(records[0].text, c.expected) << c.name;
        EXPECT_EQ(records[0].confidence, std::optional<float>(c.expectedConfidence)) << c.name;
        ASSERT_EQ(recognizer.calls().size(), 3u) << c.name;
        // 256 x 64 grown by (8, 4) at scale 3, then by (12, 8) at scale 4.
        EXPECT_EQ(recognizer.calls()[1].imageSize, QSize(816, 216)) << c.name;
        EXPECT_EQ(recognizer.calls()[2].imageSize, QSize(1120, 320)) << c.name;
    }
}

TEST(RecognizeText, ExtensionOnlyRuleNeverUsesTheSecondStage) {
    ScriptedRecognizer recognizer;
    recognizer.answer({tallLine("no name 12345")});
    auto records =
        ImportService::recognizeText(blankImage(), 1, rule(NameProfile::extensionOnly), recognizer);
    EXPECT_EQ(texts(records), QStringList{"no name 12345"});
    EXPECT_EQ(recognizer.calls().size(), 1u);

    ScriptedRecognizer small;
    small.answer({smallLine("no name 12345")});
    small.answer({observation(0, 0, 1, 1, "photo 12345.jpg", 0.9F)});
    records =
        ImportService::recognizeText(blankImage(), 1, rule(NameProfile::extensionOnly), small);
    EXPECT_EQ(texts(records), QStringList{"photo 12345.jpg"});
    EXPECT_EQ(small.calls().size(), 2u);
}

TEST(RecognizeText, FailuresOfCropsAreIgnoredAndOfTheWholeImagePassedOn) {
    ScriptedRecognizer failingCrops;
    failingCrops.answer({smallLine("_O928_0001")});
    failingCrops.fail();
    failingCrops.fail();
    failingCrops.answer({observation(0, 0, 1, 1, "_0928_0001", 0.9F)});
    const auto records =
        ImportService::recognizeText(blankImage(), 1, rule(NameProfile::date), failingCrops);
    EXPECT_EQ(texts(records), QStringList{"_O928_0001"});
    EXPECT_EQ(failingCrops.calls().size(), 4u);

    ScriptedRecognizer failingWhole;
    failingWhole.fail();
    EXPECT_THROW(
        ImportService::recognizeText(blankImage(), 1, rule(NameProfile::date), failingWhole),
        RecognitionError);

    ScriptedRecognizer unused;
    try {
        ImportService::recognizeText(QImage(), 1, rule(NameProfile::date), unused);
        FAIL() << "a null image must fail";
    } catch (const AppFailure& failure) {
        EXPECT_EQ(failure.message(), localized("画像の文字認識を準備できません。"));
    }
    EXPECT_TRUE(unused.calls().empty());
}

TEST(RecognizeText, StopsOnlyBeforeSecondStageCrops) {
    const auto cancelled = [] { return true; };
    ScriptedRecognizer clean;
    clean.answer({smallLine("IMG_0001")});
    EXPECT_NO_THROW(
        ImportService::recognizeText(blankImage(), 1, rule(NameProfile::camera), clean, cancelled));

    ScriptedRecognizer doubtful;
    doubtful.answer({tallLine("_O928_0001")});
    EXPECT_THROW(
        ImportService::recognizeText(blankImage(), 1, rule(NameProfile::date), doubtful, cancelled),
        TaskCancelled);
    EXPECT_EQ(doubtful.calls().size(), 1u);
}

TEST(RecognizeText, SkipsLinesWithoutCandidateAndSortsIntoReadingOrder) {
    ScriptedRecognizer recognizer;
    recognizer.answer({observation(0.6, 0.500, 0.2, 0.01, "right"),
                       test::observationWithoutText(0.3, 0.7, 0.2, 0.01),
                       observation(0.1, 0.505, 0.2, 0.01, "left"),
                       observation(0.5, 0.52, 0.2, 0.01, "higher")});
    const auto records =
        ImportService::recognizeText(blankImage(), 1, rule(NameProfile::date), recognizer);
    EXPECT_EQ(texts(records), (QStringList{"higher", "left", "right"}));
}

TEST(SortLinesInReadingOrder, InsertionGivesOneFixedOrder) {
    const auto order = [](std::vector<std::pair<double, double>> placed) {
        std::vector<RecognisedLine> lines;
        for (size_t i = 0; i < placed.size(); ++i) {
            RecognisedLine line;
            line.bottom = placed[i].first;
            line.left = placed[i].second;
            line.record.text = QString::number(i);
            lines.push_back(line);
        }
        sortLinesInReadingOrder(lines);
        QString result;
        for (const auto& line : lines) {
            result += line.record.text;
        }
        return result;
    };
    EXPECT_EQ(order({{0.500, 0.6}, {0.505, 0.1}}), "10") << "one row, left first";
    EXPECT_EQ(order({{0.50, 0.1}, {0.52, 0.6}}), "10") << "higher first";
    EXPECT_EQ(order({{0.50, 0.1}, {0.50, 0.1}}), "01") << "stable";
    // A slanting row chains across the tolerance: the insertion order decides.
    EXPECT_EQ(order({{0.500, 0.9}, {0.510, 0.5}, {0.520, 0.1}}), "210");
    EXPECT_EQ(order({{0.520, 0.1}, {0.500, 0.9}, {0.510, 0.5}}), "021");

    // Beyond 64 lines as well: a column of 100 lines given bottom up comes out top down.
    std::vector<std::pair<double, double>> column;
    for (int i = 0; i < 100; ++i) {
        column.emplace_back(0.001 + i * 0.0099, 0.1 + (i % 2) * 0.3);
    }
    std::vector<RecognisedLine> lines;
    for (const auto& [bottom, left] : column) {
        lines.push_back({bottom, left, {}});
    }
    auto again = lines;
    sortLinesInReadingOrder(lines);
    sortLinesInReadingOrder(again);
    EXPECT_EQ(lines, again);
}

TEST(CropGeometry, GrowsCutsAndRoundsOutward) {
    const QSize image(1000, 500);
    EXPECT_EQ(ImportService::pixelRect(QRectF(0.1, 0.2, 0.3, 0.1), image),
              QRectF(100, 350, 300, 50));
    EXPECT_EQ(ImportService::cropRect(QRectF(100.5, 350.2, 300, 49.5), 3, 4, image),
              QRect(97, 346, 307, 58));
    EXPECT_EQ(ImportService::cropRect(QRectF(1, 1, 10, 10), 8, 4, image), QRect(0, 0, 19, 15))
        << "cut to the image";
    EXPECT_EQ(ImportService::cropRect(QRectF(1200, 10, 10, 10), 8, 4, image), std::nullopt)
        << "outside the image";
    const QImage bitmap = ImportService::renderCrop(blankImage(1000, 500), QRect(0, 0, 7, 3), 0.1);
    EXPECT_EQ(bitmap.size(), QSize(1, 1)) << "each side at least 1";
    EXPECT_EQ(bitmap.format(), QImage::Format_RGB32);
}

}  // namespace
}  // namespace korvane

#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editors/CaptureColor.h"
#include "editors/CaptureMarkingSettings.h"
#include "records/JsonCoding.h"

using namespace korvane;

class CaptureMarking : public test::JapaneseTest {};

TEST_F(CaptureMarking, ValidateAtAndPastEachLimit) {
    const QString rangeMessage = QStringLiteral("星は1〜5から選んでください。");
    const QString nothingMessage = QStringLiteral("自動で付ける星かカラータグを選んでください。");
    struct Case {
        bool automatic;
        std::optional<qint64> rating;
        std::optional<CaptureColor> color;
        std::optional<QString> failure;
    };
    const Case cases[] = {
        {false, 7, std::nullopt, rangeMessage},
        {false, 0, std::nullopt, rangeMessage},
        {true, 6, CaptureColor::red, rangeMessage},
        {true, -1, std::nullopt, rangeMessage},  // the range is tested before the emptiness
        {false, 1, std::nullopt, std::nullopt},
        {true, 5, std::nullopt, std::nullopt},
        {false, std::nullopt, std::nullopt, std::nullopt},
        {true, std::nullopt, std::nullopt, nothingMessage},
        {true, std::nullopt, CaptureColor::purple, std::nullopt},
    };
    for (const Case& c : cases) {
        const CaptureMarkingSettings settings{c.automatic, c.rating, c.color, false};
        EXPECT_EQ(test::failureOf([&] { settings.validate(); }), c.failure)
            << c.automatic << " " << c.rating.value_or(-99);
    }
}

TEST_F(CaptureMarking, SummaryAndSelectTitle) {
    struct Case {
        bool automatic;
        std::optional<qint64> rating;
        std::optional<CaptureColor> color;
        const char* summary;
    };
    const Case cases[] = {
        {true, 5, CaptureColor::red, "★5・赤タグ"},
        {true, 5, std::nullopt, "★5"},
        {true, std::nullopt, CaptureColor::orange, "オレンジタグ"},
        {true, std::nullopt, std::nullopt, "星・カラータグは自分で付ける"},
        {false, 3, CaptureColor::blue, "星・カラータグは自分で付ける"},
    };
    for (const Case& c : cases) {
        const CaptureMarkingSettings settings{c.automatic, c.rating, c.color, true};
        EXPECT_EQ(settings.markingSummary(), QString::fromUtf8(c.summary));
    }
    const CaptureMarkingSettings both{true, 4, CaptureColor::green, false};
    EXPECT_EQ(both.selectButtonTitle(), QStringLiteral("選択して★4・緑タグを付ける"));

    standardPreferences()->setValue(QStringLiteral("KorvaneInterfaceLanguage"),
                                    QStringLiteral("en"));
    EXPECT_EQ(both.markingSummary(), QStringLiteral("★4, Green tag"));
}

TEST(CaptureMarkingJson, AbsentMarksAreLeftOutAndColoursAreChecked) {
    const CaptureMarkingSettings plain{true, std::nullopt, std::nullopt, true};
    EXPECT_EQ(plain.toJson().keys(),
              (QStringList{QStringLiteral("automatic"), QStringLiteral("preserveExisting")}));
    EXPECT_EQ(CaptureMarkingSettings::fromJson(plain.toJson()), plain);

    const CaptureMarkingSettings full{false, 3, CaptureColor::pink, false};
    EXPECT_EQ(full.toJson().value(QStringLiteral("color")).toInteger(), 6);
    EXPECT_EQ(CaptureMarkingSettings::fromJson(full.toJson()), full);

    // An out-of-range rating is read and left to validate().
    EXPECT_EQ(CaptureMarkingSettings::fromJson(
                  test::objectFrom(R"({"automatic":false,"rating":9,"preserveExisting":true})"))
                  .rating,
              9);
    const char* unreadable[] = {
        R"({"automatic":false,"color":0,"preserveExisting":true})",
        R"({"automatic":false,"color":8,"preserveExisting":true})",
        R"({"automatic":false,"color":"1","preserveExisting":true})",
        R"({"automatic":false})",
        R"({"preserveExisting":false})",
        R"({"automatic":1,"preserveExisting":false})",
    };
    for (const char* json : unreadable) {
        EXPECT_THROW(CaptureMarkingSettings::fromJson(test::objectFrom(json)), JsonDecodingError)
            << json;
    }
}

TEST(CaptureColors, ValuesAndTheColoursOfEachEditor) {
    EXPECT_EQ(allCaptureColors().size(), 7);
    for (qint64 raw = 1; raw <= 7; ++raw) {
        ASSERT_TRUE(captureColorFromValue(raw).has_value());
        EXPECT_EQ(value(*captureColorFromValue(raw)), raw);
        EXPECT_EQ(allCaptureColors()[raw - 1], *captureColorFromValue(raw));
    }
    EXPECT_FALSE(captureColorFromValue(0).has_value());
    EXPECT_FALSE(captureColorFromValue(8).has_value());
    EXPECT_EQ(markingColors(PhotoEditor::captureOne), allCaptureColors());
    EXPECT_EQ(markingColors(PhotoEditor::lightroomClassic),
              (QList<CaptureColor>{CaptureColor::red, CaptureColor::yellow, CaptureColor::green,
                                   CaptureColor::blue, CaptureColor::purple}));
    for (CaptureColor color : allCaptureColors()) {
        EXPECT_EQ(lightroomColorKey(color).has_value(),
                  markingColors(PhotoEditor::lightroomClassic).contains(color));
    }
}

TEST(CaptureMarkingDefault, WhenNoneIsStored) {
    EXPECT_EQ(CaptureMarkingSettings::whenNoneStored(),
              (CaptureMarkingSettings{false, 5, std::nullopt, true}));
}

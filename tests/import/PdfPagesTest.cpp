#include <optional>
#include <variant>

#include <gtest/gtest.h>

#include "import/PdfFile.h"
#include "import/PdfPages.h"
#include "records/AppFailure.h"
#include "records/Localization.h"
#include "tests/import/HostileFiles.h"
#include "tests/import/PdfFixtures.h"
#include "tests/support/documents/TypedPdf.h"
#include "tests/support/import/ScriptedRecognizer.h"

namespace korvane {
namespace {

using test::PdfBuilder;

using RenderSize = std::variant<double, QString>;

QString unsafe() {
    return localized(
        "PDF内の画像が大きすぎるか、ページの構造が複雑すぎます。サイズを小さくして取り込んでください。");
}

constexpr double a4Width = 595.276;
constexpr double a4Height = 841.89;

// The render size of the first page, or the failure's message.
RenderSize renderSizeOf(const QByteArray& bytes) {
    PdfFile file(bytes);
    EXPECT_EQ(file.state(), PdfFile::State::open);
    try {
        return ImportService::pageRenderSize(PdfPage{file, 0});
    } catch (const AppFailure& failure) {
        return failure.message();
    }
}

QByteArray pageWithOwnImages(std::initializer_list<std::pair<long long, long long>> sizes,
                             double width = a4Width, double height = a4Height) {
    PdfBuilder builder;
    std::vector<QPDFObjectHandle> images;
    for (const auto& [w, h] : sizes) {
        images.push_back(builder.image(w, h));
    }
    QPDFObjectHandle resources = builder.resources(images);
    builder.addPage(width, height, &resources);
    return builder.bytes();
}

TEST(PageRenderSize, FollowsTheSingleFullPageImage) {
    struct Case {
        const char* name;
        QByteArray pdf;
        RenderSize expected;
    };
    const Case cases[] = {
        {"A4 scan at 300 dpi is capped", pageWithOwnImages({{2480, 3508}}), 3200.0},
        {"A4 scan at 150 dpi keeps its own size", pageWithOwnImages({{1240, 1754}}), 1754.0},
        {"portrait image on a landscape page", pageWithOwnImages({{1240, 1754}}, a4Height, a4Width),
         3200.0},
        {"image narrower than 600", pageWithOwnImages({{500, 700}}), 3200.0},
        {"two images", pageWithOwnImages({{1240, 1754}, {1240, 1754}}), 3200.0},
        {"no images", pageWithOwnImages({}), 3200.0},
        {"image without a width is ignored", pageWithOwnImages({{-1, 1754}, {1240, 1754}}), 1754.0},
        {"side of 20,001 pixels", pageWithOwnImages({{20001, 100}}), unsafe()},
        {"area above 60 million pixels", pageWithOwnImages({{8000, 8000}}), unsafe()},
        {"side of 0 pixels", pageWithOwnImages({{0, 100}}), unsafe()},
        {"largest side and area that pass", pageWithOwnImages({{20000, 3000}}), 3200.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(renderSizeOf(c.pdf), c.expected) << c.name;
    }
}

TEST(PageRenderSize, CountsEveryEntryAgainstOneBudget) {
    const auto pageWithEntries = [](int onPage, int inForm) {
        PdfBuilder builder;
        std::vector<QPDFObjectHandle> formEntries;
        for (int i = 0; i < inForm; ++i) {
            formEntries.push_back(QPDFObjectHandle::newInteger(i));
        }
        std::vector<QPDFObjectHandle> pageEntries;
        if (inForm > 0) {
            pageEntries.push_back(builder.pdf().makeIndirectObject(builder.form(formEntries)));
        }
        while (static_cast<int>(pageEntries.size()) < onPage) {
            pageEntries.push_back(QPDFObjectHandle::newInteger(1));
        }
        QPDFObjectHandle resources = builder.resources(pageEntries);
        builder.addPage(a4Width, a4Height, &resources);
        return builder.bytes();
    };
    EXPECT_EQ(renderSizeOf(pageWithEntries(10000, 0)), RenderSize(3200.0));
    EXPECT_EQ(renderSizeOf(pageWithEntries(10001, 0)), RenderSize(unsafe()));
    // The form is one entry of the page; its 5,000 entries bring the total to 10,001.
    EXPECT_EQ(renderSizeOf(pageWithEntries(5001, 5000)), RenderSize(unsafe()));
    EXPECT_EQ(renderSizeOf(pageWithEntries(5000, 5000)), RenderSize(3200.0));
}

// The decoder allocates what the codestream declares, whatever the image's dictionary claims.
TEST(PageRenderSize, ChecksWhatEachJpegTwoThousandImageDeclares) {
    using test::JpxForm;
    const struct {
        const char* what;
        JpxForm form;
    } forms[] = {{"a JP2 file", JpxForm::jp2Boxes},
                 {"a raw codestream", JpxForm::codestream},
                 {"Flate before JPXDecode", JpxForm::flateFirst},
                 {"a soft mask", JpxForm::softMask},
                 {"inside a pattern's cell", JpxForm::inPattern}};
    for (const auto& f : forms) {
        EXPECT_EQ(renderSizeOf(test::jpxImagePdf(f.form, 100)), RenderSize(3200.0))
            << f.what << ", honest";
        EXPECT_EQ(renderSizeOf(test::jpxImagePdf(f.form, 20000)), RenderSize(unsafe()))
            << f.what << ", lying";
    }
}

// A page that takes its resources from the page tree, or hides its image inside forms, is
// checked as strictly as one that holds the image itself.
TEST(PageRenderSize, ChecksInheritedResourcesAndFormObjects) {
    {
        PdfBuilder builder;
        builder.setInheritedResources(builder.resources({builder.image(20001, 100)}));
        builder.addPage(a4Width, a4Height, nullptr);
        EXPECT_EQ(renderSizeOf(builder.bytes()), RenderSize(unsafe()))
            << "inherited oversized image";
    }
    {
        PdfBuilder builder;
        builder.setInheritedResources(builder.resources({builder.image(1240, 1754)}));
        builder.addPage(a4Width, a4Height, nullptr);
        EXPECT_EQ(renderSizeOf(builder.bytes()), RenderSize(3200.0))
            << "an inherited image never sets the render size";
    }
    {
        PdfBuilder builder;
        QPDFObjectHandle inner = builder.form({builder.image(8000, 8000)});
        QPDFObjectHandle outer = builder.form({inner});
        QPDFObjectHandle resources = builder.resources({outer});
        builder.addPage(a4Width, a4Height, &resources);
        EXPECT_EQ(renderSizeOf(builder.bytes()), RenderSize(unsafe())) << "image two forms deep";
    }
    {
        PdfBuilder builder;
        QPDFObjectHandle inner = builder.form({builder.image(1240, 1754)});
        QPDFObjectHandle resources = builder.resources({inner});
        builder.addPage(a4Width, a4Height, &resources);
        EXPECT_EQ(renderSizeOf(builder.bytes()), RenderSize(3200.0))
            << "an image inside a form never sets the render size";
    }
    {
        // A form that draws itself is visited once, so the scan ends.
        PdfBuilder builder;
        QPDFObjectHandle loop = builder.form({});
        loop.getDict().getKey("/Resources").getKey("/XObject").replaceKey("/Self", loop);
        QPDFObjectHandle resources = builder.resources({loop, builder.image(1240, 1754)});
        builder.addPage(a4Width, a4Height, &resources);
        EXPECT_EQ(renderSizeOf(builder.bytes()), RenderSize(1754.0)) << "form that draws itself";
    }
}

TEST(PdfFile, TellsUnreadableFromOpen) {
    EXPECT_EQ(PdfFile(QByteArray("not a pdf")).state(), PdfFile::State::unreadable);
    EXPECT_EQ(PdfFile(QByteArray()).state(), PdfFile::State::unreadable);
    const PdfFile file(test::typedPdf({{"_0928_0001"}, {"_0928_0002"}}));
    ASSERT_EQ(file.state(), PdfFile::State::open);
    EXPECT_EQ(file.pageCount(), 2);
    EXPECT_TRUE(file.pageText(1).contains("_0928_0002"));
    const QImage page = file.renderPage(0, 3200);
    EXPECT_EQ(page.height(), 3200);
    EXPECT_NEAR(page.width(), 3200 * a4Width / a4Height, 2.0);
    EXPECT_FALSE(page.hasAlphaChannel());
    EXPECT_EQ(page.pixelColor(5, 5), QColor(Qt::white)) << "paper composited onto white";
}

struct Reconciliation {
    const char* name;
    QStringList pageLines;
    QStringList recognised;
    QStringList expectedAdded;
    bool expectNotice;
    bool expectRecognisedLinesKept;
};

TEST(ReadPdfPage, ReconcilesPageTextWithRecognition) {
    const Reconciliation cases[] = {
        {"both readings agree",
         {"_0928_0001", "_0928_0002"},
         {"_0928_0001", "_0928_0002"},
         {},
         false,
         false},
        {"recognition sees a third name",
         {"_0928_0001", "_0928_0002"},
         {"_0928_0001", "_0928_0002", "_0928_0003"},
         {"_0928_0003"},
         true,
         false},
        {"recognition reads no name", {"_0928_0001", "_0928_0002"}, {"Selects"}, {}, false, false},
        {"a name recognised twice is added twice",
         {"_0928_0001"},
         {"_0928_0009", "_0928_0009"},
         {"_0928_0009", "_0928_0009"},
         true,
         false},
        {"page text without names keeps every line",
         {"Selects"},
         {"Total 2", "_0928_0001"},
         {},
         false,
         true},
    };
    for (const Reconciliation& c : cases) {
        const PdfFile file(test::typedPdf({c.pageLines}));
        ASSERT_EQ(file.state(), PdfFile::State::open);
        test::ScriptedRecognizer recognizer;
        std::vector<TextObservation> lines;
        for (int i = 0; i < c.recognised.size(); ++i) {
            lines.push_back(
                test::observation(0.1, 0.9 - 0.05 * i, 0.3, 0.02, c.recognised[i], 0.8F));
        }
        recognizer.answer(lines);

        const PdfPageReading reading =
            ImportService::readPDFPage(PdfPage{file, 0}, 0, NamingRule{}, recognizer);

        QStringList pageText;
        QStringList added;
        QStringList kept;
        for (const TextRecord& record : reading.records) {
            EXPECT_EQ(record.page, 1) << c.name;
            if (!record.ocr) {
                EXPECT_FALSE(record.authoritative);
                EXPECT_FALSE(record.confidence);
                if (!record.text.isEmpty()) {
                    pageText.append(record.text);
                }
            } else if (record.authoritative) {
                EXPECT_EQ(record.confidence, std::optional<float>(0.8F)) << c.name;
                added.append(record.text);
            } else {
                kept.append(record.text);
            }
        }
        EXPECT_EQ(pageText, c.pageLines) << c.name;
        EXPECT_EQ(added, c.expectedAdded) << c.name;
        EXPECT_EQ(kept, c.expectRecognisedLinesKept ? c.recognised : QStringList()) << c.name;
        EXPECT_EQ(reading.notices.size(), c.expectNotice ? 1 : 0) << c.name;
        if (c.expectNotice) {
            EXPECT_EQ(
                reading.notices.front(),
                localized(
                    "{0}ページ目のPDF文字と画像の読み取りが一致しません。元のPDFで枚数・名前を確認してください。",
                    1));
        }
        // Page-text records come first.
        ASSERT_FALSE(reading.records.isEmpty());
        EXPECT_FALSE(reading.records.front().ocr) << c.name;
    }
}

TEST(ReadPdfPage, RendersTheScannedPageAtItsImageResolution) {
    QImage scan(1240, 1754, QImage::Format_RGB32);
    scan.fill(Qt::white);
    const PdfFile file(test::scannedPdf(scan));
    ASSERT_EQ(file.state(), PdfFile::State::open);
    EXPECT_EQ(ImportService::pageRenderSize(PdfPage{file, 0}), 1754.0);
    test::ScriptedRecognizer recognizer;
    ImportService::readPDFPage(PdfPage{file, 0}, 0, NamingRule{}, recognizer);
    ASSERT_EQ(recognizer.calls().size(), 1u);
    EXPECT_EQ(recognizer.calls().front().imageSize.height(), 1754);
}

}  // namespace
}  // namespace korvane

// The names the camera rule finds in a generated listing must stay exactly what they were when
// the expected file was written: the engine's shortcuts may change its speed, never its results.
#include <random>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "names/NameEngine.h"
#include "names/NameRows.h"

using namespace korvane;

namespace {

// Only the generator's raw output: the distributions of the standard library differ between
// its implementations, and the expected file must not.
class Draw {
public:
    explicit Draw(uint32_t seed) : m_random(seed) {}
    uint32_t below(uint32_t bound) { return m_random() % bound; }
    template <typename T, size_t N>
    const T& from(const T (&choices)[N]) {
        return choices[below(N)];
    }

private:
    std::mt19937 m_random;
};

QString digits(Draw& draw, int count) {
    QString out;
    for (int i = 0; i < count; ++i) {
        out += QChar(u'0' + draw.below(10));
    }
    return out;
}

// A camera name as clients write it, or as text recognition and keyboards spoil it.
QString cameraName(Draw& draw) {
    const char16_t* const prefixes[] = {
        u"DSC_",     u"DSC", u"DSCF", u"IMG_", u"_DSC", u"P",    u"img_", u"Dsc_", u"dscf",
        u"_dsc",     u"p",   u"DſC_", u"_DſC", u"DſCF", u"İMG_", u"ımg_", u"IMG",  u"IMG-",
        u"ＩＭＧ＿", u"",    u"x",    u"DSD_", u"ᴅsc_", u"DSC ", u"ß",    u"Ｐ"};
    const int lengths[] = {3, 4, 4, 4, 5, 6, 7, 8, 8, 9};
    QString number = digits(draw, draw.from(lengths));
    switch (draw.below(8)) {
        case 0:  // a digit read as a letter
            number[draw.below(static_cast<uint32_t>(number.size()))] =
                draw.from({u'O', u'o', u'I', u'l', u'L', u'i'});
            break;
        case 1:  // full-width digits
            for (QChar& unit : number) {
                unit = QChar(static_cast<char16_t>(unit.unicode() + 0xFEE0));
            }
            break;
        default:
            break;
    }
    const char16_t* const endings[] = {u"",     u"",      u".CR3", u".JPG", u".jpg", u"jpg",
                                       u".mov", u".ARW.", u"a",    u"_1",   u".NEF", u"-2",
                                       u"JPG",  u".",     u"。",   u".heic"};
    return QString::fromUtf16(draw.from(prefixes)) + number +
           QString::fromUtf16(draw.from(endings));
}

QStringList generatedListing() {
    Draw draw(20231005);
    QStringList lines;
    for (int row = 1; row <= 300; ++row) {
        lines.append(QStringLiteral("%1,%2,%3,2023-10-05 10:%4")
                         .arg(row)
                         .arg(cameraName(draw))
                         .arg(draw.below(6))
                         .arg(draw.below(60), 2, 10, QLatin1Char('0')));
    }
    const char16_t* const prose[] = {
        u"お世話になっております。{n}と{n}をお願いします。",
        u"● {n}",
        u"■ {n} {n}",
        u"Please retouch {n} and {n}, thanks.",
        u"①{n} ②{n} ③{n}",
        u"Selected: {n}, {n}, {n}",
        u"「{n}」も追加で",
        u"{n}{n}",
        u"料金は15000円です。{n}",
        u"Could you also check {n}? 2023年10月5日",
        u"{n}／{n}・{n}",
        u"\t{n}\t{n}\t",
    };
    for (int i = 0; i < 200; ++i) {
        QString line = QString::fromUtf16(draw.from(prose));
        for (qsizetype at = line.indexOf(QStringLiteral("{n}")); at >= 0;
             at = line.indexOf(QStringLiteral("{n}"))) {
            line.replace(at, 3, cameraName(draw));
        }
        lines.append(line);
    }
    return lines;
}

NamingRule cameraRule(bool caseSensitive) {
    NamingRule rule;
    rule.profile = NameProfile::camera;
    rule.caseSensitive = caseSensitive;
    return rule;
}

QString describe(const QList<ExtractedName>& names) {
    QStringList parts;
    for (const ExtractedName& name : names) {
        parts.append(name.name + (name.needsReview ? QStringLiteral("?") : QString()));
    }
    return parts.join(QLatin1Char(' '));
}

QString describe(const QList<NameEntry>& entries) {
    QStringList parts;
    for (const NameEntry& entry : entries) {
        parts.append(entry.name + (entry.needsReview ? QStringLiteral("?") : QString()) +
                     QStringLiteral("<") + entry.original + QStringLiteral(">"));
    }
    return parts.join(QLatin1Char(' '));
}

// Per line and case setting, the names of every way the callers ask for them, then the entries
// of the whole listing read as typed and as recognised text.
QString engineOutput(const QStringList& lines) {
    QString out;
    for (const bool caseSensitive : {true, false}) {
        const NamingRule rule = cameraRule(caseSensitive);
        const QString setting = caseSensitive ? QStringLiteral("case") : QStringLiteral("any");
        for (qsizetype i = 0; i < lines.size(); ++i) {
            out += QStringLiteral("%1 %2 %3\n").arg(setting).arg(i + 1).arg(lines[i]);
            // The four ways in order, each written only where it differs from the one before.
            QString previous;
            for (const bool ocr : {false, true}) {
                for (const bool lenient : {false, true}) {
                    const QString names = describe(extractNames(lines[i], rule, ocr, lenient));
                    if (names != previous || (!ocr && !lenient)) {
                        out += QStringLiteral("  %1%2: ")
                                   .arg(ocr ? 'o' : 't')
                                   .arg(lenient ? 'l' : 's') +
                               names + QLatin1Char('\n');
                    }
                    previous = names;
                }
            }
        }
        for (const bool ocr : {false, true}) {
            SelectionSource source;
            for (const QString& line : lines) {
                TextRecord record;
                record.text = line;
                record.page = 1;
                record.ocr = ocr;
                source.records.append(record);
            }
            out += QStringLiteral("%1 entries %2: ").arg(setting, ocr ? "ocr" : "text") +
                   describe(makeEntries(source, rule)) + QLatin1Char('\n');
        }
    }
    return out;
}

}  // namespace

TEST(CameraRuleEntries, AGeneratedListingGivesTheNamesItAlwaysGave) {
    QFile expectedFile(QStringLiteral(KORVANE_FIXTURES_DIR "/names/camera-rule-entries.txt"));
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly))
        << "missing " << expectedFile.fileName().toStdString();
    const QStringList expected = QString::fromUtf8(expectedFile.readAll()).split(QLatin1Char('\n'));
    const QString output = engineOutput(generatedListing());
    const QStringList actual = output.split(QLatin1Char('\n'));
    if (actual == expected) {
        return;
    }
    // The whole output, to compare with the expected file line by line.
    QFile actualFile(QDir::current().filePath(QStringLiteral("camera-rule-entries.actual.txt")));
    if (actualFile.open(QIODevice::WriteOnly)) {
        actualFile.write(output.toUtf8());
    }
    int shown = 0;
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()) && shown < 10; ++i) {
        const QString want = expected.value(i);
        const QString got = actual.value(i);
        if (want != got) {
            ADD_FAILURE() << "line " << i + 1 << "\n  expected: " << want.toStdString()
                          << "\n  actual:   " << got.toStdString();
            ++shown;
        }
    }
    ADD_FAILURE() << "all of the output is in " << actualFile.fileName().toStdString();
}

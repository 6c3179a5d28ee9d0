#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "records/NamingRule.h"
#include "records/TextRecord.h"

// What the import and its reader processes say to each other. Every message is one frame: a
// 4-byte little-endian length, then that many bytes starting with the protocol version and the
// message type. Each side parses what it receives with every length checked against what is
// left, so a garbled or hostile frame is refused, never trusted.
namespace korvane::reader {

inline constexpr std::uint8_t protocolVersion = 2;
// A page's answer is a few kilobytes; nothing legitimate comes near these.
inline constexpr std::uint32_t largestJob = 64 * 1024;
inline constexpr std::uint32_t largestAnswer = 16 * 1024 * 1024;
// One page's answer: the most lines a real page gave was 1,696, and its text a few kilobytes.
// A page answered with more is refused before its records are made.
inline constexpr std::uint32_t largestPageRecords = 20'000;
inline constexpr std::uint32_t largestPageText = 4 * 1024 * 1024;  // UTF-8 bytes, notices included
inline constexpr std::uint32_t largestPageNotices = 1;
// All the answers of one import: well above 150 pages of the densest real text, and far below
// what would strain the parent's memory.
inline constexpr qsizetype largestImportRecords = 400'000;
inline constexpr qsizetype largestImportText = 32 * 1024 * 1024;  // UTF-8 bytes

enum class JobKind : std::uint8_t {
    openPdf = 1,    // page count, locked and 150-page checks
    readPages = 2,  // the pages [firstPage, firstPage + pageCount)
    readImage = 3,  // a list image
    // A preview reader's: the sizes of every page, then one page's pixels at a width.
    previewPdf = 4,
    renderPage = 5,  // the page firstPage, pixelWidth pixels wide at most
};

// One job; the bytes of its file come beside it as a sealed memory file.
struct Job {
    JobKind kind = JobKind::openPdf;
    std::uint64_t fileId = 0;  // the same file keeps its id for the whole import
    std::int32_t item = 0;     // the item's position, for the test double's script
    std::int32_t firstPage = 0;
    std::int32_t pageCount = 0;
    NamingRule rule;
    QString languageCode;         // "ja" or "en", resolved by the parent
    std::int32_t pixelWidth = 0;  // renderPage only
    bool operator==(const Job&) const = default;
};

// What made a job fail, by kind and one number. A reader never sends a text to show: the parent
// words every message from its own table, so a reader can neither show what it likes nor claim
// a cancellation that only the parent can make. A kind the parent does not know is a file it
// cannot read.
enum class FailureKind : std::uint8_t {
    unreadable = 1,  // no kind of its own
    pdfCannotOpen = 2,
    pdfTooManyPages = 3,
    pdfPageCannotOpen = 4,  // number: the zero-based page index
    pdfTooComplex = 5,
    imageUnsupported = 6,
    imageTooLarge = 7,
    imageUndecodable = 8,
    recognitionUnprepared = 9,
    recognitionEngine = 10,  // number: the RecognitionFailure
};

struct Failure {
    FailureKind kind = FailureKind::unreadable;
    std::int32_t number = 0;
    bool operator==(const Failure&) const = default;
};

struct Opened {
    std::int32_t pageCount = 0;
    bool operator==(const Opened&) const = default;
};

// The records and notices of one page (or of an image, as page index 0).
struct PageRead {
    std::int32_t pageIndex = 0;
    QList<TextRecord> records;
    QStringList notices;
    bool operator==(const PageRead&) const = default;
};

// The job's last answer after its pages.
struct Finished {
    bool operator==(const Finished&) const = default;
};

// Every page's size in points, in page order, for a preview.
struct PageSizes {
    QList<QSizeF> sizes;
    bool operator==(const PageSizes&) const = default;
};

// One rendered page of a preview. The pixels come beside the answer in a sealed memory file of
// exactly stride × height bytes, 32-bit RGB rows of `width` pixels.
struct PageImage {
    std::int32_t pageIndex = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;
    bool operator==(const PageImage&) const = default;
};

using Answer = std::variant<Opened, PageRead, Finished, Failure, PageSizes, PageImage>;

// The payload of a frame, without its length prefix.
QByteArray encodeJob(const Job& job);
QByteArray encodeAnswer(const Answer& answer);
// None for anything that is not exactly one well-formed message of this version.
std::optional<Job> decodeJob(const QByteArray& payload);
std::optional<Answer> decodeAnswer(const QByteArray& payload);

// The 4-byte length prefix of a payload.
QByteArray framed(const QByteArray& payload);
// The length a prefix announces; none when it exceeds `largest`.
std::optional<std::uint32_t> frameLength(const char prefix[4], std::uint32_t largest);

}  // namespace korvane::reader

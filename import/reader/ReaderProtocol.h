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

// How a failure crosses the process boundary, so the parent throws the same type.
enum class FailureKind : std::uint8_t {
    appFailure = 1,
    systemError = 2,
    recognitionError = 3,
    taskCancelled = 4,
};

struct Failure {
    FailureKind kind = FailureKind::appFailure;
    QString text;                  // the message, or the system's description
    std::int32_t errorNumber = 0;  // systemError only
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

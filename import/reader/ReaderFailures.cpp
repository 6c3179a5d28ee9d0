/*
 * Turns a reader's failure into a kind and a number, and back into an exception for the process
 * that asked. failureOf finds the kind by comparing the thrown message with the wordings here, and
 * thrownFor builds the message anew from the same table, so free text from the reader is not
 * shown. What matches no entry, or does not fit the job, becomes the general message about an
 * unreadable file.
 */
#include "import/reader/ReaderFailures.h"

#include <optional>

#include "import/recognition/TextRecognizer.h"
#include "records/AppFailure.h"
#include "records/Localization.h"

namespace korvane::reader {

namespace {

// The one table of what a reader's failure may say, in the interface language of the process
// that asks.
std::optional<QString> wording(FailureKind kind, std::int32_t number) {
    switch (kind) {
        case FailureKind::pdfCannotOpen:
            return localized("PDFを開けません。パスワードのないPDFを指定してください。");
        case FailureKind::pdfTooManyPages:
            return localized("PDFは150ページ以内で指定してください。");
        case FailureKind::pdfPageCannotOpen:
            // The number counts from 0, so 4 is shown as page 5. It is widened first because
            // adding 1 to the largest 32-bit value would overflow.
            return localized("PDFの{0}ページ目を開けません。", qint64{number} + 1);
        case FailureKind::pdfTooComplex:
            return localized(
                "PDF内の画像が大きすぎるか、ページの構造が複雑すぎます。サイズを小さくして取り込んでください。");
        case FailureKind::imageUnsupported:
            return localized("対応する画像を読み取れません。");
        case FailureKind::imageTooLarge:
            return localized(
                "画像が大きすぎます。6,000万画素以内・各辺2万ピクセル以内で指定してください。");
        case FailureKind::imageUndecodable:
            return localized("画像を展開できません。");
        case FailureKind::recognitionUnprepared:
            return localized("画像の文字認識を準備できません。");
        // These have no text here: the caller falls back to the general message or, for the
        // engine, builds a RecognitionError.
        case FailureKind::unreadable:
        case FailureKind::recognitionEngine:
            break;
    }
    return std::nullopt;
}

// The kinds failureOf tries. One given a wording above but left out here would be reported as
// unreadable.
constexpr FailureKind worded[] = {
    FailureKind::pdfCannotOpen,     FailureKind::pdfTooManyPages,
    FailureKind::pdfPageCannotOpen, FailureKind::pdfTooComplex,
    FailureKind::imageUnsupported,  FailureKind::imageTooLarge,
    FailureKind::imageUndecodable,  FailureKind::recognitionUnprepared,
};

// With firstPage 10 and pageCount 5, the pages 10 to 14 pass. Jobs of other kinds have no pages in
// this sense, whatever their fields hold.
bool jobHasPage(const Job& job, std::int32_t index) {
    return job.kind == JobKind::readPages && index >= job.firstPage &&
           index - job.firstPage < job.pageCount;
}

// The number comes from another process, so it becomes an enum value only when it equals a known
// one.
std::optional<RecognitionFailure> recognitionFailure(std::int32_t number) {
    for (const RecognitionFailure known :
         {RecognitionFailure::engineUnavailable, RecognitionFailure::imageUnreadable,
          RecognitionFailure::imageEmpty}) {
        if (number == static_cast<std::int32_t>(known)) {
            return known;
        }
    }
    return std::nullopt;
}

}  // namespace

Failure failureOf(const AppFailure& failure, const Job& job) {
    for (const FailureKind kind : worded) {
        if (kind != FailureKind::pdfPageCannotOpen) {
            if (wording(kind, 0) == failure.message()) {
                return {kind, 0};
            }
            continue;
        }
        // The message holds the page only as text, so each page of the job is worded in turn until
        // one matches. For a job without pages the loop does not run.
        for (std::int32_t index = job.firstPage; jobHasPage(job, index); ++index) {
            if (wording(kind, index) == failure.message()) {
                return {kind, index};
            }
        }
    }
    return {FailureKind::unreadable, 0};
}

Failure failureOf(const RecognitionError& error) {
    return {FailureKind::recognitionEngine, static_cast<std::int32_t>(error.failure())};
}

// Returns the exception instead of throwing it, so the caller chooses where it is raised.
std::exception_ptr thrownFor(const Failure& failure, const Job& job, const QString& fileName) {
    if (failure.kind == FailureKind::recognitionEngine) {
        if (const std::optional<RecognitionFailure> known = recognitionFailure(failure.number)) {
            return std::make_exception_ptr(RecognitionError(*known));
        }
    } else if (failure.kind != FailureKind::pdfPageCannotOpen || jobHasPage(job, failure.number)) {
        // A page outside the job does not get this far: for pages 10 to 14, a failure naming 20
        // gets the general message.
        if (const std::optional<QString> message = wording(failure.kind, failure.number)) {
            return std::make_exception_ptr(AppFailure(*message));
        }
    }
    return std::make_exception_ptr(AppFailure(unreadableFileMessage(fileName)));
}

QString unreadableFileMessage(const QString& fileName) {
    return localized(
        "「{0}」を読み取れませんでした。ファイルが壊れているか、読み取りに時間がかかりすぎます。",
        fileName);
}

// No failure kind maps to this text, so thrownFor does not produce it.
QString outOfMemoryMessage(const QString& fileName) {
    return localized(
        "「{0}」を読み取る途中でメモリが足りなくなりました。ほかのアプリを終了するか、ファイルを分けて取り込んでください。",
        fileName);
}

}  // namespace korvane::reader

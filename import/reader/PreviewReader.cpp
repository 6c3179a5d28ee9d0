/*
 * Runs one child reader over one sealed copy of a PDF and turns its answers into page sizes and
 * images. Each request sends a job along with the file's descriptor, then awaitAnswer polls the
 * child's socket until a frame, a deadline, a broken stream or the interruption ends the wait.
 * pageSizes has to succeed before renderPage, because the page count it stores is what bounds the
 * index. An exchange that fails ends the process, and the null process pointer makes later calls
 * answer none.
 */
#include "import/reader/PreviewReader.h"

#include <cerrno>
#include <chrono>

#include <poll.h>
#include <unistd.h>
#include <QElapsedTimer>

#include "import/SelectReading.h"
#include "import/reader/PreviewJobs.h"

namespace korvane::reader {

namespace {

// How long one wait lasts before the deadlines are looked at again.
constexpr int sliceMilliseconds = 100;
// The same bytes for the reader's whole life, so it loads the document once.
constexpr std::uint64_t previewFileId = 1;

// QImage calls this when the last copy sharing the pixels goes, so the mapping stays as long as an
// image can read it.
void releaseMapping(void* mapping) {
    delete static_cast<MappedFile*>(mapping);
}

}  // namespace

// `wall` bounds the time that passes, `processor` the processor time the reader spends during this
// wait; an empty `processor` sets no such bound.
struct PreviewReader::Deadlines {
    std::chrono::milliseconds wall;
    std::optional<std::chrono::milliseconds> processor;
};

std::optional<QImage> previewImageOf(const PageImage& answer, int descriptor, int askedWidth) {
    // Taken before the measures are judged, so that a refused answer still gives up its
    // descriptor.
    std::unique_ptr<MappedFile> mapping = MappedFile::take(descriptor);
    // Width and height are each bounded before they are multiplied. At the full width of 8192 the
    // area limit leaves at most 4096 rows.
    const bool measured = answer.width >= 1 &&
                          answer.width <= std::min(askedWidth, largestPreviewWidth) &&
                          answer.height >= 1 && answer.height <= largestPreviewHeight &&
                          qint64{answer.width} * answer.height <= largestPreviewPixels &&
                          qint64{answer.stride} == qint64{answer.width} * 4;
    // The size must match exactly, or the image could read past the mapping: 800 × 1000 pixels
    // need a stride of 3200 and 3,200,000 bytes.
    if (!mapping || !measured || mapping->bytes().size() != qint64{answer.stride} * answer.height) {
        return std::nullopt;
    }
    const auto* pixels = reinterpret_cast<const uchar*>(mapping->bytes().constData());
    // Ownership passes to the image's cleanup call; `pixels` stays valid because the mapping
    // itself does not move.
    MappedFile* kept = mapping.release();
    // Every 32-bit value is a colour in this format, so no byte can be misread.
    return QImage(pixels, answer.width, answer.height, answer.stride, QImage::Format_RGB32,
                  releaseMapping, kept);
}

// The members are set in the order they are declared, so the bytes are sealed before the process
// starts and a failure to seal leaves no child behind.
PreviewReader::PreviewReader(const ImportService::ReaderSettings& settings, const QByteArray& bytes,
                             int interruption)
    : m_settings(settings),
      m_interruption(interruption),
      m_file(std::make_unique<SealedFile>(bytes)),
      m_process(
          std::make_unique<ReaderProcess>(settings.readerPath, ReaderProcess::Role::preview)) {}

PreviewReader::~PreviewReader() = default;

qint64 PreviewReader::processId() const {
    return m_process ? m_process->processId() : 0;
}

// Also the mark of a failed reader: with no process left, pageSizes and renderPage return none.
// Calling it twice does no harm.
void PreviewReader::end() {
    m_process.reset();
}

std::optional<QList<QSizeF>> PreviewReader::pageSizes() {
    Job job;
    job.kind = JobKind::previewPdf;
    job.fileId = previewFileId;
    if (!m_process || !m_process->send(job, m_file->descriptor())) {
        end();
        return std::nullopt;
    }
    // Opening is bounded by elapsed time alone.
    const std::optional<QByteArray> payload = awaitAnswer({m_settings.openDeadline, {}});
    const std::optional<Answer> answer = payload ? decodeAnswer(*payload) : std::nullopt;
    const auto* sizes = answer ? std::get_if<PageSizes>(&*answer) : nullptr;
    // An answer of another kind leaves `sizes` null. The upper bound also keeps the count within
    // an int below.
    if (sizes == nullptr || sizes->sizes.isEmpty() ||
        sizes->sizes.size() > ImportService::maximumPdfPages) {
        end();
        return std::nullopt;
    }
    m_pageCount = static_cast<int>(sizes->sizes.size());
    return sizes->sizes;
}

std::optional<QImage> PreviewReader::renderPage(int index, int pixelWidth) {
    // A request out of range is refused without ending the reader. Until pageSizes has succeeded
    // the count is 0, so no index passes.
    if (!m_process || index < 0 || index >= m_pageCount || pixelWidth < 1) {
        return std::nullopt;
    }
    Job job;
    job.kind = JobKind::renderPage;
    job.fileId = previewFileId;
    job.firstPage = index;
    job.pixelWidth = pixelWidth;
    if (!m_process->send(job, m_file->descriptor())) {
        end();
        return std::nullopt;
    }
    const std::optional<QByteArray> payload =
        awaitAnswer({m_settings.pageWallDeadline, m_settings.pageProcessorDeadline});
    const std::optional<Answer> answer = payload ? decodeAnswer(*payload) : std::nullopt;
    const auto* page = answer ? std::get_if<PageImage>(&*answer) : nullptr;
    FrameBuffer& answers = m_process->answers();
    // Only a page answer may bring a descriptor. With another answer it stays in the buffer, where
    // the check for an extra one finds and closes it.
    const int descriptor = page != nullptr ? answers.takeDescriptor() : -1;
    std::optional<QImage> image;
    if (page != nullptr && page->pageIndex == index && descriptor >= 0) {
        image = previewImageOf(*page, descriptor, pixelWidth);
    } else if (descriptor >= 0) {
        ::close(descriptor);
    }
    // A failure answered, pixels that fail their checks, or a descriptor too many.
    const int extra = answers.takeDescriptor();
    if (!image || extra >= 0) {
        if (extra >= 0) {
            ::close(extra);
        }
        end();
        return std::nullopt;
    }
    return image;
}

std::optional<QByteArray> PreviewReader::awaitAnswer(const Deadlines& deadlines) {
    QElapsedTimer wall;
    wall.start();
    // The processor time is counted from here, so earlier jobs of the same process are not charged
    // to this one.
    const double processorAtStart = m_process->processorSeconds();
    for (;;) {
        // Looked at before the deadlines, so an answer already collected counts even when time has
        // just run out.
        if (std::optional<QByteArray> payload = m_process->answers().takeFrame()) {
            return payload;
        }
        const bool inTime =
            std::chrono::milliseconds(wall.elapsed()) <= deadlines.wall &&
            (!deadlines.processor ||
             std::chrono::duration<double>(m_process->processorSeconds() - processorAtStart) <=
                 *deadlines.processor);
        if (!inTime || m_process->answers().garbled()) {
            return std::nullopt;
        }
        // Without an interruption descriptor only the first entry is passed to poll.
        pollfd waited[2] = {{m_process->socket(), POLLIN, 0}, {m_interruption, POLLIN, 0}};
        int ready = 0;
        do {
            ready = ::poll(waited, m_interruption >= 0 ? 2 : 1, sliceMilliseconds);
        } while (ready < 0 && errno == EINTR);
        // Comes before the socket, so giving up wins over an answer arriving at the same moment.
        // The descriptor is not drained here: its owner must do that before the next wait, or that
        // one ends too.
        if (m_interruption >= 0 && waited[1].revents != 0) {
            return std::nullopt;
        }
        if (waited[0].revents != 0 && !m_process->answers().readFrom(m_process->socket())) {
            // The stream ended; a whole frame may still be there.
            std::optional<QByteArray> payload = m_process->answers().takeFrame();
            return payload;
        }
    }
}

}  // namespace korvane::reader

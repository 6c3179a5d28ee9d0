/*
 * Turns jobs and answers into bytes and back for the socket between the import and its readers. A
 * payload is a version byte, a type byte and then the fields in a fixed order with no names or
 * padding, so an encoder and its decoder must change together. Decoding reads on after an error,
 * with failed bytes coming back as zero, and one check at the end refuses the whole message if a
 * read failed or bytes are left over. Framing is separate: it puts the payload's length in front,
 * so that the receiver knows where a message ends.
 */
#include "import/reader/ReaderProtocol.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace korvane::reader {

namespace {

// These values travel on the wire. `header` accepts 1 to 7 before it casts, so a new type needs
// that bound raised too.
enum class MessageType : std::uint8_t {
    job = 1,
    opened = 2,
    pageRead = 3,
    finished = 4,
    failure = 5,
    pageSizes = 6,
    pageImage = 7,
};

// Builds one payload, starting with the version and type that `header` expects. Integers go out
// lowest byte first whatever the machine's byte order: `u32(258)` appends 02 01 00 00. A negative
// `i32` travels as its two's complement bits, so -1 is four FF bytes.
class Writer {
public:
    explicit Writer(MessageType type) {
        u8(protocolVersion);
        u8(static_cast<std::uint8_t>(type));
    }
    void u8(std::uint8_t value) { m_bytes.append(static_cast<char>(value)); }
    void u32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            u8(static_cast<std::uint8_t>(value >> shift));
        }
    }
    void u64(std::uint64_t value) {
        u32(static_cast<std::uint32_t>(value));
        u32(static_cast<std::uint32_t>(value >> 32));
    }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void i64(std::int64_t value) { u64(static_cast<std::uint64_t>(value)); }
    void f32(float value) {
        std::uint32_t bits = 0;
        // Copying the bits keeps the exact value and avoids reading a float through an integer
        // pointer, which the language does not allow.
        std::memcpy(&bits, &value, sizeof bits);
        u32(bits);
    }
    void f64(double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        u64(bits);
    }
    void text(const QString& value) {
        const QByteArray utf8 = value.toUtf8();
        // The length counts UTF-8 bytes, not characters: "é" is sent as length 2 and two bytes. An
        // empty text is just its four length bytes.
        u32(static_cast<std::uint32_t>(utf8.size()));
        m_bytes.append(utf8);
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Every read checks what is left; after the first failed read all reads fail.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_ok && m_position == m_bytes.size(); }
    qsizetype left() const { return m_bytes.size() - m_position; }

    std::uint8_t u8() {
        // Once `m_ok` is false the position no longer moves, so callers may read a run of fields
        // and test once afterwards. The 0 returned here is a filler, not data.
        if (!m_ok || left() < 1) {
            m_ok = false;
            return 0;
        }
        return static_cast<std::uint8_t>(m_bytes.at(m_position++));
    }
    std::uint32_t u32() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            value |= static_cast<std::uint32_t>(u8()) << shift;
        }
        return value;
    }
    std::uint64_t u64() {
        // The low half is read in a statement of its own because the operands of `|` may be
        // evaluated in either order, and two reads in one expression could swap the halves.
        const std::uint64_t low = u32();
        return low | (static_cast<std::uint64_t>(u32()) << 32);
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
    bool boolean() {
        const std::uint8_t value = u8();
        if (value > 1) {
            m_ok = false;
        }
        return value == 1;
    }
    float f32() {
        const std::uint32_t bits = u32();
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    double f64() {
        const std::uint64_t bits = u64();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QString text() {
        const std::uint32_t length = u32();
        // The length comes from the sender, so it is compared with what is left before any bytes
        // are copied. With 10 bytes left, a length of 11 fails and the position stays just after
        // the length.
        if (!m_ok || length > static_cast<std::uint64_t>(left())) {
            m_ok = false;
            return {};
        }
        const QByteArray utf8 = m_bytes.mid(m_position, length);
        m_position += length;
        m_textBytes += length;
        QString value = QString::fromUtf8(utf8);
        // Both sides write valid UTF-8; anything else is garbage, not a text to repair.
        if (value.toUtf8() != utf8) {
            m_ok = false;
        }
        return value;
    }
    // A count of elements of at least `smallest` bytes each, bounded by what is left and by
    // `largest`.
    std::uint32_t count(qsizetype smallest,
                        std::uint32_t largest = std::numeric_limits<std::uint32_t>::max()) {
        // The product is taken in 64 bits so that a huge count cannot wrap to a small one. With 30
        // bytes left and 15 per element, 2 passes and 3 fails, since 45 exceeds 30. A failure
        // returns 0, so the caller's loop does not run.
        const std::uint32_t value = u32();
        if (!m_ok || value > largest ||
            static_cast<std::uint64_t>(value) * static_cast<std::uint64_t>(smallest) >
                static_cast<std::uint64_t>(left())) {
            m_ok = false;
            return 0;
        }
        return value;
    }
    // The UTF-8 bytes of every text read so far.
    qsizetype textBytes() const { return m_textBytes; }
    void fail() { m_ok = false; }

private:
    // A reference, not a copy: the payload must outlive the reader.
    const QByteArray& m_bytes;
    qsizetype m_position = 0;
    qsizetype m_textBytes = 0;
    bool m_ok = true;
};

std::optional<MessageType> header(Reader& reader) {
    const std::uint8_t version = reader.u8();
    const std::uint8_t type = reader.u8();
    // The range is tested before the cast, so the switch in `decodeAnswer` meets named types only.
    if (!reader.ok() || version != protocolVersion || type < 1 || type > 7) {
        return std::nullopt;
    }
    return static_cast<MessageType>(type);
}

void writeRecord(Writer& writer, const TextRecord& record) {
    writer.text(record.text);
    writer.i64(record.page);
    writer.u8(record.ocr ? 1 : 0);
    writer.u8(record.authoritative ? 1 : 0);
    // This flag tells `readRecord` whether four bytes of confidence follow; without it the next
    // field would be read from the wrong place.
    writer.u8(record.confidence ? 1 : 0);
    if (record.confidence) {
        writer.f32(*record.confidence);
    }
}

TextRecord readRecord(Reader& reader) {
    TextRecord record;
    record.text = reader.text();
    record.page = reader.i64();
    record.ocr = reader.boolean();
    record.authoritative = reader.boolean();
    if (reader.boolean()) {
        const float confidence = reader.f32();
        if (!std::isfinite(confidence)) {
            reader.fail();
        }
        record.confidence = confidence;
    }
    return record;
}

// Smallest encodings, for the bounds of counts.
constexpr qsizetype smallestText = 4;
// An empty text (4), the page number (8) and three flag bytes make 15; a record without confidence
// has nothing more.
constexpr qsizetype smallestRecord = smallestText + 8 + 3;

}  // namespace

QByteArray encodeJob(const Job& job) {
    Writer writer(MessageType::job);
    writer.u8(static_cast<std::uint8_t>(job.kind));
    writer.u64(job.fileId);
    writer.i32(job.item);
    writer.i32(job.firstPage);
    writer.i32(job.pageCount);
    writer.text(textValue(job.rule.profile));
    writer.text(job.rule.templates);
    writer.u8(job.rule.caseSensitive ? 1 : 0);
    writer.text(job.languageCode);
    writer.i32(job.pixelWidth);
    return writer.bytes();
}

std::optional<Job> decodeJob(const QByteArray& payload) {
    Reader reader(payload);
    // An unreadable header gives an empty optional, which also compares unequal to `job`, so this
    // one test refuses both cases.
    if (header(reader) != MessageType::job) {
        return std::nullopt;
    }
    Job job;
    const std::uint8_t kind = reader.u8();
    job.fileId = reader.u64();
    job.item = reader.i32();
    job.firstPage = reader.i32();
    job.pageCount = reader.i32();
    const std::optional<NameProfile> profile = nameProfileFromText(reader.text());
    job.rule.templates = reader.text();
    job.rule.caseSensitive = reader.boolean();
    job.languageCode = reader.text();
    job.pixelWidth = reader.i32();
    // The values are judged after the last read, because a failed read leaves zeros that could
    // pass for real ones. `atEnd` is false after any failure and also when extra bytes follow. The
    // kind stays a plain number until it is known to lie between 1 and 5.
    if (!reader.atEnd() || kind < 1 || kind > 5 || !profile || job.firstPage < 0 ||
        job.pageCount < 0 || job.item < 0 || job.pixelWidth < 0) {
        return std::nullopt;
    }
    job.kind = static_cast<JobKind>(kind);
    job.rule.profile = *profile;
    return job;
}

QByteArray encodeAnswer(const Answer& answer) {
    if (const auto* opened = std::get_if<Opened>(&answer)) {
        Writer writer(MessageType::opened);
        writer.i32(opened->pageCount);
        return writer.bytes();
    }
    if (const auto* page = std::get_if<PageRead>(&answer)) {
        Writer writer(MessageType::pageRead);
        writer.i32(page->pageIndex);
        writer.u32(static_cast<std::uint32_t>(page->records.size()));
        for (const TextRecord& record : page->records) {
            writeRecord(writer, record);
        }
        writer.u32(static_cast<std::uint32_t>(page->notices.size()));
        for (const QString& notice : page->notices) {
            writer.text(notice);
        }
        return writer.bytes();
    }
    if (std::holds_alternative<Finished>(answer)) {
        return Writer(MessageType::finished).bytes();
    }
    if (const auto* sizes = std::get_if<PageSizes>(&answer)) {
        Writer writer(MessageType::pageSizes);
        writer.u32(static_cast<std::uint32_t>(sizes->sizes.size()));
        for (const QSizeF& size : sizes->sizes) {
            writer.f64(size.width());
            writer.f64(size.height());
        }
        return writer.bytes();
    }
    if (const auto* image = std::get_if<PageImage>(&answer)) {
        Writer writer(MessageType::pageImage);
        writer.i32(image->pageIndex);
        writer.i32(image->width);
        writer.i32(image->height);
        writer.i32(image->stride);
        return writer.bytes();
    }
    // The last alternative left. `std::get` throws if `Answer` holds anything else, so a new kind
    // of answer needs its own branch above.
    const Failure& failure = std::get<Failure>(answer);
    Writer writer(MessageType::failure);
    writer.u8(static_cast<std::uint8_t>(failure.kind));
    writer.i32(failure.number);
    return writer.bytes();
}

std::optional<Answer> decodeAnswer(const QByteArray& payload) {
    Reader reader(payload);
    const std::optional<MessageType> type = header(reader);
    if (!type) {
        return std::nullopt;
    }
    Answer answer;
    switch (*type) {
        case MessageType::opened: {
            Opened opened;
            opened.pageCount = reader.i32();
            if (opened.pageCount < 0) {
                // `fail` does not leave the switch; the answer is still filled in, and the `atEnd`
                // test at the end discards it.
                reader.fail();
            }
            answer = opened;
            break;
        }
        case MessageType::pageRead: {
            PageRead page;
            page.pageIndex = reader.i32();
            const std::uint32_t records = reader.count(smallestRecord, largestPageRecords);
            // Text size is tested before each record, so decoding stops at most one record past
            // `largestPageText`. The notices are then read from the middle of the data, which does
            // no harm because the test after them refuses the page.
            for (std::uint32_t i = 0;
                 i < records && reader.ok() && reader.textBytes() <= largestPageText; ++i) {
                page.records.append(readRecord(reader));
            }
            const std::uint32_t notices = reader.count(smallestText, largestPageNotices);
            for (std::uint32_t i = 0; i < notices && reader.ok(); ++i) {
                page.notices.append(reader.text());
            }
            // Records and notices share one text budget, as `textBytes` runs on across both loops.
            if (page.pageIndex < 0 || reader.textBytes() > largestPageText) {
                reader.fail();
            }
            answer = std::move(page);
            break;
        }
        case MessageType::finished:
            answer = Finished{};
            break;
        case MessageType::failure: {
            // Any kind is well formed; one the parent does not know is its to word.
            Failure failure;
            failure.kind = static_cast<FailureKind>(reader.u8());
            // The number passes as it came, since its valid range depends on the job, which is not
            // known here; `thrownFor` is given both.
            failure.number = reader.i32();
            answer = failure;
            break;
        }
        case MessageType::pageSizes: {
            PageSizes sizes;
            // Two doubles of 8 bytes each make 16 per page size. A count of 0 is accepted and
            // gives an empty list.
            const std::uint32_t count = reader.count(16);
            for (std::uint32_t i = 0; i < count && reader.ok(); ++i) {
                const double width = reader.f64();
                const double height = reader.f64();
                // Written as `!(width > 0)` because NaN fails every comparison and would slip past
                // `width <= 0`. Infinity is above 0, so it needs the finite test.
                if (!(width > 0) || !(height > 0) || !std::isfinite(width) ||
                    !std::isfinite(height)) {
                    reader.fail();
                }
                sizes.sizes.append(QSizeF(width, height));
            }
            answer = std::move(sizes);
            break;
        }
        case MessageType::pageImage: {
            PageImage image;
            image.pageIndex = reader.i32();
            image.width = reader.i32();
            image.height = reader.i32();
            image.stride = reader.i32();
            // A page index may be 0, being zero-based, but an image needs at least one pixel each
            // way.
            if (image.pageIndex < 0 || image.width < 1 || image.height < 1 || image.stride < 1) {
                reader.fail();
            }
            answer = image;
            break;
        }
        // A job is a valid type in `header` but travels towards the reader, so it is refused as an
        // answer.
        case MessageType::job:
            return std::nullopt;
    }
    if (!reader.atEnd()) {
        return std::nullopt;
    }
    return answer;
}

QByteArray framed(const QByteArray& payload) {
    QByteArray frame;
    frame.reserve(payload.size() + 4);
    // The prefix counts the payload without its own four bytes: 300 bytes of payload give 2C 01 00
    // 00 and a frame of 304.
    const auto length = static_cast<std::uint32_t>(payload.size());
    for (int shift = 0; shift < 32; shift += 8) {
        frame.append(static_cast<char>(length >> shift));
    }
    frame.append(payload);
    return frame;
}

std::optional<std::uint32_t> frameLength(const char prefix[4], std::uint32_t largest) {
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) {
        // The step through `unsigned char` matters where `char` is signed: a byte of 80 would
        // otherwise widen to FFFFFF80 and spoil the higher bytes.
        length |= static_cast<std::uint32_t>(static_cast<unsigned char>(prefix[i])) << (8 * i);
    }
    // A length equal to `largest` is still accepted. The limit needs just the prefix, so an
    // oversized frame can be refused before its payload is read.
    if (length > largest) {
        return std::nullopt;
    }
    return length;
}

}  // namespace korvane::reader

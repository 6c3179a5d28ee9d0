#include "import/JpxSize.h"

#include <algorithm>
#include <cstring>

namespace korvane {

namespace {

// Real files put the codestream's header within the first kilobytes; a stream that decodes this
// far without one is refused rather than decoded to its end.
constexpr std::uint64_t headerBudget = 32ULL * 1024 * 1024;

constexpr unsigned char signatureBox[12] = {0x00, 0x00, 0x00, 0x0C, 'j',  'P',
                                            ' ',  ' ',  0x0D, 0x0A, 0x87, 0x0A};
constexpr size_t boxHeaderSize = 8;
constexpr size_t longBoxHeaderSize = 16;
// SOC, then the SIZ marker, Lsiz, Rsiz, eight 32-bit sizes and offsets, and Csiz.
constexpr size_t codestreamHeaderSize = 42;

std::uint64_t bigEndian(const unsigned char* bytes, size_t count) {
    std::uint64_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

}  // namespace

JpxSizeReader::Progress JpxSizeReader::progress() const {
    switch (m_stage) {
        case Stage::done:
            return Progress::found;
        case Stage::bad:
            return Progress::malformed;
        default:
            return Progress::needMore;
    }
}

JpxSizeReader::Progress JpxSizeReader::feed(const unsigned char* bytes, size_t size) {
    size_t at = 0;
    while (at < size && progress() == Progress::needMore) {
        if (m_stage == Stage::skipBox) {
            const size_t skipped =
                static_cast<size_t>(std::min<std::uint64_t>(m_boxLeft, size - at));
            m_boxLeft -= skipped;
            m_fed += skipped;
            at += skipped;
            if (m_boxLeft == 0) {
                m_stage = Stage::boxHeader;
                m_have = 0;
            }
        } else {
            step(bytes[at]);
            ++m_fed;
            ++at;
        }
        if (m_fed > headerBudget && progress() == Progress::needMore) {
            m_stage = Stage::bad;
        }
    }
    return progress();
}

JpxSizeReader::Progress JpxSizeReader::finish() {
    if (m_stage != Stage::done) {
        m_stage = Stage::bad;
    }
    return progress();
}

std::optional<JpxSize> JpxSizeReader::size() const {
    if (m_stage != Stage::done) {
        return std::nullopt;
    }
    return m_size;
}

void JpxSizeReader::step(unsigned char c) {
    m_header[m_have++] = c;
    switch (m_stage) {
        case Stage::start:
            if (m_have == 2) {
                m_stage = m_header[0] == 0xFF && m_header[1] == 0x4F ? Stage::codestream
                                                                     : Stage::signature;
            }
            return;
        case Stage::signature:
            if (m_have == sizeof signatureBox) {
                m_stage = std::memcmp(m_header, signatureBox, sizeof signatureBox) == 0
                              ? Stage::boxHeader
                              : Stage::bad;
                m_have = 0;
            }
            return;
        case Stage::boxHeader:
            if (m_have == boxHeaderSize) {
                if (bigEndian(m_header, 4) == 1) {
                    m_stage = Stage::longLength;
                } else {
                    endBoxHeader();
                }
            }
            return;
        case Stage::longLength:
            if (m_have == longBoxHeaderSize) {
                endBoxHeader();
            }
            return;
        case Stage::codestream:
            if (m_have == codestreamHeaderSize) {
                endCodestreamHeader();
            }
            return;
        case Stage::skipBox:
        case Stage::done:
        case Stage::bad:
            return;
    }
}

void JpxSizeReader::endBoxHeader() {
    const std::uint64_t length = bigEndian(m_header, 4);
    const bool isLong = length == 1;
    const std::uint64_t total = isLong ? bigEndian(m_header + 8, 8) : length;
    const size_t headerSize = isLong ? longBoxHeaderSize : boxHeaderSize;
    const bool toEnd = length == 0;
    const bool isCodestream = std::memcmp(m_header + 4, "jp2c", 4) == 0;
    m_have = 0;
    if (!toEnd && total < headerSize) {
        m_stage = Stage::bad;
        return;
    }
    const std::uint64_t content = toEnd ? 0 : total - headerSize;
    if (isCodestream) {
        m_stage = toEnd || content >= codestreamHeaderSize ? Stage::codestream : Stage::bad;
        return;
    }
    // A box other than the codestream that runs to the end leaves no codestream to read.
    if (toEnd) {
        m_stage = Stage::bad;
        return;
    }
    m_boxLeft = content;
    m_stage = content == 0 ? Stage::boxHeader : Stage::skipBox;
}

void JpxSizeReader::endCodestreamHeader() {
    const unsigned char* h = m_header;
    if (bigEndian(h, 2) != 0xFF4F || bigEndian(h + 2, 2) != 0xFF51) {
        m_stage = Stage::bad;
        return;
    }
    const auto xsiz = static_cast<std::int64_t>(bigEndian(h + 8, 4));
    const auto ysiz = static_cast<std::int64_t>(bigEndian(h + 12, 4));
    const auto xosiz = static_cast<std::int64_t>(bigEndian(h + 16, 4));
    const auto yosiz = static_cast<std::int64_t>(bigEndian(h + 20, 4));
    const auto csiz = static_cast<int>(bigEndian(h + 40, 2));
    if (xsiz <= xosiz || ysiz <= yosiz || csiz < 1) {
        m_stage = Stage::bad;
        return;
    }
    m_size = JpxSize{xsiz - xosiz, ysiz - yosiz, csiz};
    m_stage = Stage::done;
}

}  // namespace korvane

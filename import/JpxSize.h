#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace korvane {

// The size a JPEG 2000 image declares in its codestream, which is what the decoder allocates
// for, whatever the PDF's image dictionary says.
struct JpxSize {
    std::int64_t width = 0;   // Xsiz - XOsiz
    std::int64_t height = 0;  // Ysiz - YOsiz
    int components = 0;       // Csiz
};

// Spelled out: the files that include QPDF are built as C++17 by the fuzzing preset.
inline bool operator==(const JpxSize& a, const JpxSize& b) {
    return a.width == b.width && a.height == b.height && a.components == b.components;
}

// Reads the codestream's SIZ segment from a JP2 file (through its boxes) or from a raw
// codestream, fed in pieces of any size. It reads headers only and never decodes the image:
// boxes before the codestream are skipped by their lengths, without holding them.
class JpxSizeReader {
public:
    enum class Progress { needMore, found, malformed };

    Progress feed(const unsigned char* bytes, size_t size);
    // The end of the data: a size not found by now is malformed.
    Progress finish();
    std::optional<JpxSize> size() const;

private:
    enum class Stage { start, signature, boxHeader, longLength, skipBox, codestream, done, bad };

    Progress progress() const;
    void step(unsigned char c);
    void endBoxHeader();
    void endCodestreamHeader();

    Stage m_stage = Stage::start;
    unsigned char m_header[42] = {};  // the bytes of the piece being read
    size_t m_have = 0;
    std::uint64_t m_boxLeft = 0;  // bytes of the current box still to come
    std::uint64_t m_fed = 0;      // bytes seen so far
    JpxSize m_size;
};

}  // namespace korvane

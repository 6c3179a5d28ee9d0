#include "files/JpegScans.h"

namespace korvane {

namespace {

constexpr unsigned char markerByte = 0xFF;
constexpr unsigned char startOfImage = 0xD8;
constexpr unsigned char endOfImage = 0xD9;
constexpr unsigned char startOfScan = 0xDA;

// Markers that stand alone, without a length: restarts and the temporary marker.
bool standsAlone(unsigned char marker) {
    return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01 || marker == startOfImage;
}

}  // namespace

int jpegScanCount(const QByteArray& bytes, int stopAfter) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 2 || data[0] != markerByte || data[1] != startOfImage) {
        return 0;
    }
    int scans = 0;
    qsizetype at = 2;
    while (at < size && scans <= stopAfter) {
        if (data[at] != markerByte) {
            return scans;  // not where a marker must be: the decoder will refuse it
        }
        while (at < size && data[at] == markerByte) {
            ++at;  // fill bytes
        }
        if (at >= size) {
            return scans;
        }
        const unsigned char marker = data[at++];
        if (marker == endOfImage) {
            return scans;
        }
        if (standsAlone(marker)) {
            continue;
        }
        if (at + 2 > size) {
            return scans;
        }
        const qsizetype length = (qsizetype{data[at]} << 8) | data[at + 1];
        if (length < 2) {
            return scans;
        }
        at += length;
        if (marker != startOfScan) {
            continue;
        }
        ++scans;
        // Entropy-coded data runs to the next marker that is neither a stuffed zero nor a
        // restart.
        while (at + 1 < size) {
            if (data[at] == markerByte && data[at + 1] != 0 &&
                !(data[at + 1] >= 0xD0 && data[at + 1] <= 0xD7) && data[at + 1] != markerByte) {
                break;
            }
            ++at;
        }
        if (at + 1 >= size) {
            return scans;
        }
    }
    return scans;
}

}  // namespace korvane

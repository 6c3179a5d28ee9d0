#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QByteArray>

// Frames over a local stream socket, each optionally carrying one descriptor beside it.
namespace korvane::reader {

// Sends one frame, and the descriptor with its first byte when one is given. False when the
// other end is gone. Never raises SIGPIPE.
bool sendFrame(int socket, const QByteArray& payload, int descriptor = -1);

// A frame and the descriptors that came with its bytes (the caller owns and closes them).
struct ReceivedFrame {
    QByteArray payload;
    std::vector<int> descriptors;
};

// Blocks for one whole frame of at most `largest` bytes; none at the end of the stream, on an
// error, or for a frame announcing more (any descriptors that came are closed then).
std::optional<ReceivedFrame> receiveFrame(int socket, std::uint32_t largest);

// Collects the bytes a non-blocking socket gives, and cuts them into frames of at most
// `largest` bytes. A frame announcing more makes the stream garbled for good.
class FrameBuffer {
public:
    explicit FrameBuffer(std::uint32_t largest) : m_largest(largest) {}

    // Reads what is there now. False at the end of the stream or on an error.
    bool readFrom(int socket);
    // The next whole frame's payload, if one has come.
    std::optional<QByteArray> takeFrame();
    bool garbled() const { return m_garbled; }
    void clear() { m_bytes.clear(); }

private:
    std::uint32_t m_largest;
    QByteArray m_bytes;
    bool m_garbled = false;
};

}  // namespace korvane::reader

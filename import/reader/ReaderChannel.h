#pragma once

#include <cstdint>
#include <deque>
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
//
// Descriptors that come with the bytes are closed at once, unless the buffer keeps up to
// `keptDescriptors` (more than 0) of them in the order they came; one more makes the stream
// garbled.
class FrameBuffer {
public:
    explicit FrameBuffer(std::uint32_t largest, size_t keptDescriptors = 0)
        : m_largest(largest), m_keptDescriptors(keptDescriptors) {}
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // Reads what is there now. False at the end of the stream or on an error.
    bool readFrom(int socket);
    // The next whole frame's payload, if one has come.
    std::optional<QByteArray> takeFrame();
    // The oldest descriptor kept, which the caller then owns; -1 when none is kept.
    int takeDescriptor();
    bool garbled() const { return m_garbled; }
    void clear();

private:
    std::uint32_t m_largest;
    size_t m_keptDescriptors;
    QByteArray m_bytes;
    std::deque<int> m_descriptors;
    bool m_garbled = false;
};

}  // namespace korvane::reader

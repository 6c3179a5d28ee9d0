/*
 * Moves length-prefixed frames over a local stream socket, with descriptors passed beside the
 * bytes as control data. sendFrame and receiveFrame block until a whole frame has passed;
 * FrameBuffer serves a caller that polls, gathering bytes in readFrom and cutting them in
 * takeFrame. Descriptors are not tied to a frame once received, only kept in order of arrival, so
 * the caller must match them to its answers. A garbled stream yields no more frames, because where
 * the next one starts can no longer be known.
 */
#include "import/reader/ReaderChannel.h"

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

#include "import/reader/ReaderProtocol.h"

namespace korvane::reader {

namespace {

// A stream socket may accept only part of the data, so this repeats with the rest until all of it
// is sent.
bool sendAll(int socket, const char* data, size_t size, int descriptor) {
    while (size > 0) {
        iovec part{const_cast<char*>(data), size};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        // Aligned as a cmsghdr, because the header is written straight into these bytes.
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        if (descriptor >= 0) {
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            cmsghdr* header = CMSG_FIRSTHDR(&message);
            header->cmsg_level = SOL_SOCKET;
            header->cmsg_type = SCM_RIGHTS;
            header->cmsg_len = CMSG_LEN(sizeof(int));
            std::memcpy(CMSG_DATA(header), &descriptor, sizeof(int));
        }
        const ssize_t sent = ::sendmsg(socket, &message, MSG_NOSIGNAL);
        // Nothing was sent, so the next try carries the descriptor again.
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        // It went with the first bytes accepted. If 1004 bytes go as 600 and then 404, the second
        // call must not send a duplicate.
        descriptor = -1;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// Reads up to `size` bytes, keeping any descriptors that arrive. 0 at the end, -1 on an error.
ssize_t receiveSome(int socket, char* data, size_t size, std::vector<int>& descriptors, int flags) {
    iovec part{data, size};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // Room for four descriptors in one call.
    alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))] = {};
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t received = 0;
    do {
        // Descriptors arrive marked close-on-exec, so programs started later do not inherit them.
        received = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC | flags);
    } while (received < 0 && errno == EINTR);
    // After a failed call the control data holds nothing to read, hence the test of `received`.
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); received >= 0 && header != nullptr;
         header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) {
            continue;
        }
        // What the length holds beyond the header is descriptors: with a 16-byte header, a length
        // of 24 means (24 - 16) / 4 = 2.
        const size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int descriptor = -1;
            std::memcpy(&descriptor, CMSG_DATA(header) + i * sizeof(int), sizeof(int));
            descriptors.push_back(descriptor);
        }
    }
    return received;
}

// MSG_WAITALL may still return early, as on a signal, so the loop asks for what remains. A stream
// ending partway counts as a failure; descriptors already gathered are left for the caller to
// close.
bool receiveAll(int socket, char* data, size_t size, std::vector<int>& descriptors) {
    while (size > 0) {
        const ssize_t received = receiveSome(socket, data, size, descriptors, MSG_WAITALL);
        if (received <= 0) {
            return false;
        }
        data += received;
        size -= static_cast<size_t>(received);
    }
    return true;
}

void closeAll(std::vector<int>& descriptors) {
    for (const int descriptor : descriptors) {
        ::close(descriptor);
    }
    descriptors.clear();
}

}  // namespace

bool sendFrame(int socket, const QByteArray& payload, int descriptor) {
    const QByteArray frame = framed(payload);
    return sendAll(socket, frame.constData(), static_cast<size_t>(frame.size()), descriptor);
}

std::optional<ReceivedFrame> receiveFrame(int socket, std::uint32_t largest) {
    ReceivedFrame frame;
    char prefix[4];
    if (!receiveAll(socket, prefix, sizeof prefix, frame.descriptors)) {
        closeAll(frame.descriptors);
        return std::nullopt;
    }
    // Checked before the payload is sized, so an announced length over the limit allocates
    // nothing.
    const std::optional<std::uint32_t> length = frameLength(prefix, largest);
    if (!length) {
        closeAll(frame.descriptors);
        return std::nullopt;
    }
    frame.payload.resize(static_cast<qsizetype>(*length));
    if (!receiveAll(socket, frame.payload.data(), *length, frame.descriptors)) {
        closeAll(frame.descriptors);
        return std::nullopt;
    }
    return frame;
}

// Reads until the socket is empty, in chunks that need not match frames: one may hold several
// frames or part of one.
bool FrameBuffer::readFrom(int socket) {
    char chunk[64 * 1024];
    for (;;) {
        std::vector<int> descriptors;
        const ssize_t received =
            receiveSome(socket, chunk, sizeof chunk, descriptors, MSG_DONTWAIT);
        for (const int descriptor : descriptors) {
            if (m_descriptors.size() < m_keptDescriptors) {
                m_descriptors.push_back(descriptor);
            } else {
                // A reader that sends none is let be, as before; one that sends more
                // descriptors than its answers carry is not to be believed.
                ::close(descriptor);
                m_garbled = m_garbled || m_keptDescriptors > 0;
            }
        }
        // An empty socket is the normal way out. A failed read brings no descriptors, so no close
        // has changed errno since.
        if (received < 0) {
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        if (received == 0) {
            return false;
        }
        m_bytes.append(chunk, received);
        // With a largest payload of 1000, reading pauses once more than 1004 bytes are held, so a
        // sender that keeps writing cannot hold the caller here.
        if (m_bytes.size() > static_cast<qsizetype>(m_largest) + 4) {
            // Enough to see whether the first frame is too long; the rest waits.
            return true;
        }
    }
}

FrameBuffer::~FrameBuffer() {
    clear();
}

// Closes the descriptors nobody took. The garbled mark stays.
void FrameBuffer::clear() {
    m_bytes.clear();
    for (const int descriptor : m_descriptors) {
        ::close(descriptor);
    }
    m_descriptors.clear();
}

int FrameBuffer::takeDescriptor() {
    if (m_descriptors.empty()) {
        return -1;
    }
    const int descriptor = m_descriptors.front();
    m_descriptors.pop_front();
    return descriptor;
}

// Gives one frame a call, so a caller expecting several repeats it until none comes. None also
// stands for a garbled stream, which garbled() tells apart.
std::optional<QByteArray> FrameBuffer::takeFrame() {
    if (m_garbled || m_bytes.size() < 4) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> length = frameLength(m_bytes.constData(), m_largest);
    if (!length) {
        m_garbled = true;
        return std::nullopt;
    }
    // The part that has come stays in the buffer, and a later call reads the prefix again.
    if (m_bytes.size() - 4 < static_cast<qsizetype>(*length)) {
        return std::nullopt;
    }
    // With 12 bytes held and a length of 5, the payload is bytes 4 to 8, 9 bytes are removed, and
    // 3 remain as the start of the next frame.
    QByteArray payload = m_bytes.mid(4, static_cast<qsizetype>(*length));
    m_bytes.remove(0, 4 + static_cast<qsizetype>(*length));
    return payload;
}

}  // namespace korvane::reader

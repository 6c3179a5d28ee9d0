#pragma once

#include <memory>

#include <QByteArray>

namespace korvane::reader {

// The bytes of one file in a memory file that can no longer change: written once, then sealed
// against writing, growing and shrinking, so every reader process sees the same bytes without a
// copy of its own through a pipe.
class SealedFile {
public:
    // Throws SystemError when the memory file cannot be made.
    explicit SealedFile(const QByteArray& bytes);
    ~SealedFile();
    SealedFile(const SealedFile&) = delete;
    SealedFile& operator=(const SealedFile&) = delete;

    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor = -1;
};

// A sealed memory file handed over by the parent, mapped read-only. The bytes are valid for as
// long as the mapping lives; the descriptor is closed at once.
class MappedFile {
public:
    // None when the descriptor is not a fully sealed memory file or cannot be mapped; the
    // descriptor is closed either way.
    static std::unique_ptr<MappedFile> take(int descriptor);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Refers to the mapping without a copy.
    const QByteArray& bytes() const { return m_bytes; }

private:
    MappedFile(void* address, size_t size);
    void* m_address = nullptr;
    size_t m_size = 0;
    QByteArray m_bytes;
};

}  // namespace korvane::reader

#include "import/reader/SealedFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SystemError.h"

namespace korvane::reader {

namespace {

constexpr int allSeals = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

}  // namespace

SealedFile::SealedFile(const QByteArray& bytes) {
    m_descriptor = ::memfd_create("korvane-select", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (m_descriptor < 0) {
        throw SystemError(errno);
    }
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(m_descriptor, bytes.constData() + written,
                                     static_cast<size_t>(bytes.size() - written));
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step <= 0) {
            const int error = step < 0 ? errno : EIO;
            ::close(m_descriptor);
            throw SystemError(error);
        }
        written += step;
    }
    if (::fcntl(m_descriptor, F_ADD_SEALS, allSeals) != 0) {
        const int error = errno;
        ::close(m_descriptor);
        throw SystemError(error);
    }
}

SealedFile::~SealedFile() {
    ::close(m_descriptor);
}

std::unique_ptr<MappedFile> MappedFile::take(int descriptor) {
    struct stat status {};
    // The system may add seals of its own, such as the one against running the file.
    const int seals = ::fcntl(descriptor, F_GET_SEALS);
    const bool sealed = seals >= 0 && (seals & allSeals) == allSeals;
    if (!sealed || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    const auto size = static_cast<size_t>(status.st_size);
    void* address = nullptr;
    if (size > 0) {
        address = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, descriptor, 0);
    }
    ::close(descriptor);
    if (address == MAP_FAILED) {
        return nullptr;
    }
    return std::unique_ptr<MappedFile>(new MappedFile(address, size));
}

MappedFile::MappedFile(void* address, size_t size)
    : m_address(address),
      m_size(size),
      m_bytes(QByteArray::fromRawData(static_cast<const char*>(address),
                                      static_cast<qsizetype>(size))) {}

MappedFile::~MappedFile() {
    m_bytes.clear();
    if (m_address != nullptr) {
        ::munmap(m_address, m_size);
    }
}

}  // namespace korvane::reader

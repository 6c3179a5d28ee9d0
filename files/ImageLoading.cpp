#include "files/ImageLoading.h"

#include <cmath>
#include <memory>
#include <mutex>

#include <libheif/heif.h>
#include <QBuffer>
#include <QImageReader>

#include "files/JpegScans.h"
#include "records/AppFailure.h"
#include "records/Localization.h"

namespace korvane {

namespace {

// Enough for the largest image allowed at 8 bytes a pixel (16-bit channels), which Qt's default
// of 128 MB would refuse after the pixel limits have let it through.
constexpr int allocationLimitMegabytes = 512;

// The raster formats a client's list image may come in (HEIC and HEIF are read by libheif).
// Any other format an image plugin knows, vector drawings above all, is not a list image and
// costs what its drawing asks rather than what its pixels do.
bool isListImageFormat(const QByteArray& format) {
    static const QByteArrayList formats{"jpeg", "png", "gif", "bmp", "tiff", "webp"};
    return formats.contains(format);
}

[[noreturn]] void failUnreadable() {
    throw AppFailure(localized("対応する画像を読み取れません。"));
}

[[noreturn]] void failUndecodable() {
    throw AppFailure(localized("画像を展開できません。"));
}

void checkPixelSize(double width, double height) {
    const bool allowed = std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0 &&
                         width <= maximumImageSide && height <= maximumImageSide &&
                         width * height <= maximumImagePixels;
    if (!allowed) {
        throw AppFailure(localized(
            "画像が大きすぎます。6,000万画素以内・各辺2万ピクセル以内で指定してください。"));
    }
}

// The size within the 6,000-pixel square, never enlarged.
QSize boundedSize(QSize size) {
    if (std::max(size.width(), size.height()) <= decodedImageSide) {
        return size;
    }
    return size.scaled(decodedImageSide, decodedImageSide, Qt::KeepAspectRatio)
        .expandedTo(QSize(1, 1));
}

QImage bounded(const QImage& image) {
    const QSize size = boundedSize(image.size());
    if (size == image.size()) {
        return image;
    }
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void raiseAllocationLimit() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (QImageReader::allocationLimit() < allocationLimitMegabytes) {
            QImageReader::setAllocationLimit(allocationLimitMegabytes);
        }
    });
}

struct HeifContextDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HeifHandleDeleter {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct HeifImageDeleter {
    void operator()(heif_image* image) const { heif_image_release(image); }
};

bool isHeif(const QByteArray& bytes) {
    return heif_check_filetype(reinterpret_cast<const uint8_t*>(bytes.constData()),
                               static_cast<int>(bytes.size())) == heif_filetype_yes_supported;
}

QImage loadHeif(const QByteArray& bytes) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { heif_init(nullptr); });
    std::unique_ptr<heif_context, HeifContextDeleter> context(heif_context_alloc());
    if (!context ||
        heif_context_read_from_memory_without_copy(context.get(), bytes.constData(),
                                                   static_cast<size_t>(bytes.size()), nullptr)
                .code != heif_error_Ok) {
        failUnreadable();
    }
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok ||
        !rawHandle) {
        failUnreadable();
    }
    std::unique_ptr<heif_image_handle, HeifHandleDeleter> handle(rawHandle);
    checkPixelSize(heif_image_handle_get_width(handle.get()),
                   heif_image_handle_get_height(handle.get()));

    // Decoding applies the file's rotation and mirroring.
    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                          heif_chroma_interleaved_RGBA, nullptr)
                .code != heif_error_Ok ||
        !rawImage) {
        failUndecodable();
    }
    std::unique_ptr<heif_image, HeifImageDeleter> image(rawImage);
    int stride = 0;
    const uint8_t* pixels =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0) {
        failUndecodable();
    }
    const QImage view(pixels, width, height, stride, QImage::Format_RGBA8888);
    QImage result = bounded(view);
    // The view points into libheif's buffer, which goes with `image`.
    if (result.constBits() == view.constBits()) {
        result = view.copy();
    }
    if (result.isNull()) {
        failUndecodable();
    }
    return result;
}

}  // namespace

namespace ImportService {

QImage loadImage(const QByteArray& bytes) {
    if (isHeif(bytes)) {
        return loadHeif(bytes);
    }
    // Before any decoding: each scan is a whole pass of the decoder over the image.
    if (jpegScanCount(bytes) > maximumJpegScans) {
        failUndecodable();
    }
    raiseAllocationLimit();

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (!reader.canRead() || !isListImageFormat(reader.format())) {
        failUnreadable();
    }
    const QSize size = reader.size();
    if (!size.isValid()) {
        failUnreadable();
    }
    checkPixelSize(size.width(), size.height());

    const QSize target = boundedSize(size);
    const bool decodesScaled =
        reader.format() == "jpeg" && reader.supportsOption(QImageIOHandler::ScaledSize);
    if (decodesScaled && target != size) {
        reader.setScaledSize(target);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        failUndecodable();
    }
    return bounded(image);
}

}  // namespace ImportService
}  // namespace korvane

#include "import/PageImages.h"

#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include <qpdf/Pipeline.hh>

#include "import/JpxSize.h"
#include "import/TilingPattern.h"

namespace korvane {

namespace {

constexpr long long largestSide = 20000;
constexpr double largestArea = 60000000.0;
// The most samples the decoder may make for one image: the largest image with four channels.
constexpr double largestSamples = largestArea * 4;

bool withinLimits(long long width, long long height) {
    return width >= 1 && width <= largestSide && height >= 1 && height <= largestSide &&
           static_cast<double>(width) * static_cast<double>(height) <= largestArea;
}

// Feeds stream data to the size reader and stops the decoder once the reader has its answer.
class JpxHeaderPipeline : public Pipeline {
public:
    explicit JpxHeaderPipeline(JpxSizeReader& reader)
        : Pipeline("JPEG 2000 header", nullptr), m_reader(reader) {}
    void write(const unsigned char* data, size_t length) override {
        if (m_reader.feed(data, length) != JpxSizeReader::Progress::needMore) {
            // The library takes it as a failed read of the stream; the answer is already here.
            throw std::length_error("JPEG 2000 header read");
        }
    }
    void finish() override {}

private:
    JpxSizeReader& m_reader;
};

// The filters applied before JPXDecode, with their parameters, or none when the image has no
// JPEG 2000 data.
struct JpxFilters {
    QPDFObjectHandle filters = QPDFObjectHandle::newArray();
    QPDFObjectHandle parameters = QPDFObjectHandle::newArray();
};

std::optional<JpxFilters> jpxFilters(QPDFObjectHandle dictionary) {
    QPDFObjectHandle filter = dictionary.getKey("/Filter");
    QPDFObjectHandle parameters = dictionary.getKey("/DecodeParms");
    if (filter.isNameAndEquals("/JPXDecode")) {
        return JpxFilters{};
    }
    if (!filter.isArray()) {
        return std::nullopt;
    }
    JpxFilters before;
    const int count = filter.getArrayNItems();
    for (int i = 0; i < count; ++i) {
        QPDFObjectHandle name = filter.getArrayItem(i);
        if (name.isNameAndEquals("/JPXDecode")) {
            return before;
        }
        before.filters.appendItem(name);
        before.parameters.appendItem(parameters.isArray() ? parameters.getArrayItem(i)
                                                          : QPDFObjectHandle::newNull());
    }
    return std::nullopt;
}

// The size the image's JPEG 2000 codestream declares, read from the stream's bytes after the
// filters before JPXDecode (the image itself is never decoded). None when it cannot be read.
std::optional<JpxSize> declaredJpxSize(QPDFObjectHandle image, const JpxFilters& before) {
    QPDFObjectHandle dictionary = image.getDict();
    const QPDFObjectHandle filter = dictionary.getKey("/Filter");
    const QPDFObjectHandle parameters = dictionary.getKey("/DecodeParms");
    // The structure reader decodes the filters a stream's dictionary names; for as long as the
    // header is read, it names only those before JPXDecode.
    struct Restore {
        QPDFObjectHandle dictionary, filter, parameters;
        ~Restore() {
            dictionary.replaceKey("/Filter", filter);
            dictionary.replaceKey("/DecodeParms", parameters);
        }
    } restore{dictionary, filter, parameters};
    dictionary.replaceKey("/Filter", before.filters);
    dictionary.replaceKey("/DecodeParms", before.parameters);
    JpxSizeReader reader;
    JpxHeaderPipeline pipeline(reader);
    try {
        image.pipeStreamData(&pipeline, nullptr, 0, qpdf_dl_specialized, true);
    } catch (const std::exception&) {
        // Stopped by the pipeline, or a damaged stream: the reader knows which.
    }
    reader.finish();
    return reader.size();
}

bool jpxWithinLimits(QPDFObjectHandle image) {
    const auto before = jpxFilters(image.getDict());
    if (!before) {
        return true;
    }
    const auto size = declaredJpxSize(image, *before);
    return size && withinLimits(size->width, size->height) &&
           static_cast<double>(size->width) * static_cast<double>(size->height) *
                   size->components <=
               largestSamples;
}

// A soft mask is an image of its own that the renderer decodes beside the image.
bool softMaskWithinLimits(QPDFObjectHandle image) {
    QPDFObjectHandle mask = image.getDict().getKey("/SMask");
    if (!mask.isStream()) {
        return true;
    }
    QPDFObjectHandle width = mask.getDict().getKey("/Width");
    QPDFObjectHandle height = mask.getDict().getKey("/Height");
    if (width.isInteger() && height.isInteger() &&
        !withinLimits(width.getIntValue(), height.getIntValue())) {
        return false;
    }
    return jpxWithinLimits(mask);
}

class ImageScan {
public:
    ImageScan(RasterImages& images, int entryBudget)
        : m_images(images), m_entryBudget(entryBudget) {}

    void scan(QPDFObjectHandle resources, bool collectSizes) {
        visitResources(resources, collectSizes);
        while (!m_pending.empty() && !m_images.unsafe) {
            QPDFObjectHandle next = m_pending.back();
            m_pending.pop_back();
            visitResources(next.getDict().getKey("/Resources"), false);
        }
    }

private:
    void visitResources(QPDFObjectHandle resources, bool collectSizes) {
        if (!resources.isDictionary()) {
            return;
        }
        inspectXObjects(resources.getKey("/XObject"), collectSizes);
        QPDFObjectHandle patterns = resources.getKey("/Pattern");
        if (m_images.unsafe || !patterns.isDictionary()) {
            return;
        }
        for (auto& [key, pattern] : patterns.ditems()) {
            if (isTilingPattern(pattern)) {
                queue(pattern);
            }
        }
    }

    void queue(QPDFObjectHandle stream) {
        if (m_seen.insert(stream.getObjGen()).second) {
            m_pending.push_back(stream);
        }
    }

    void inspectXObjects(QPDFObjectHandle xobjects, bool collectSizes) {
        if (!xobjects.isDictionary()) {
            return;
        }
        for (auto& [key, value] : xobjects.ditems()) {
            ++m_images.objects;
            if (m_images.objects > m_entryBudget) {
                m_images.unsafe = true;
                return;
            }
            if (!value.isStream()) {
                continue;
            }
            QPDFObjectHandle subtype = value.getDict().getKey("/Subtype");
            if (subtype.isNameAndEquals("/Form")) {
                queue(value);
            } else if (subtype.isNameAndEquals("/Image")) {
                inspectImage(value, collectSizes);
            }
        }
    }

    void inspectImage(QPDFObjectHandle image, bool collectSizes) {
        QPDFObjectHandle width = image.getDict().getKey("/Width");
        QPDFObjectHandle height = image.getDict().getKey("/Height");
        const bool claimsSize = width.isInteger() && height.isInteger();
        if (claimsSize && !withinLimits(width.getIntValue(), height.getIntValue())) {
            m_images.unsafe = true;
            return;
        }
        // An image drawn under several names is read once.
        if (m_checked.insert(image.getObjGen()).second &&
            (!jpxWithinLimits(image) || !softMaskWithinLimits(image))) {
            m_images.unsafe = true;
            return;
        }
        if (claimsSize && collectSizes && m_images.sizes.size() < 2) {
            m_images.sizes.emplace_back(static_cast<int>(width.getIntValue()),
                                        static_cast<int>(height.getIntValue()));
        }
    }

    RasterImages& m_images;
    int m_entryBudget;
    std::vector<QPDFObjectHandle> m_pending;
    std::set<QPDFObjGen> m_seen;
    std::set<QPDFObjGen> m_checked;
};

}  // namespace

void scanPageImages(QPDFObjectHandle resources, bool collectSizes, RasterImages& images,
                    int entryBudget) {
    ImageScan(images, entryBudget).scan(resources, collectSizes);
}

}  // namespace korvane

#include "import/PdfDraws.h"

#include <string>
#include <vector>

#include <qpdf/Pipeline.hh>

#include "import/ContentDraws.h"

namespace korvane {

namespace {

// A form to be walked, with the resources its names resolve in.
struct PendingDraw {
    QPDFObjectHandle stream;
    QPDFObjectHandle resources;
};

class DrawWalk {
public:
    DrawWalk(RasterImages& images, int entryBudget)
        : m_images(images), m_entryBudget(entryBudget) {}

    void walk(const std::vector<QPDFObjectHandle>& contents, QPDFObjectHandle resources) {
        scan(contents, resources);
        while (!m_pending.empty() && !m_images.unsafe) {
            PendingDraw next = m_pending.back();
            m_pending.pop_back();
            scan({next.stream}, next.resources);
        }
    }

private:
    // Decodes into the scanner until the content budget is passed by one byte.
    class CountingPipeline : public Pipeline {
    public:
        CountingPipeline(DrawWalk& walk, ContentDraws& draws)
            : Pipeline("content budget", nullptr), m_walk(walk), m_draws(draws) {}
        void write(const unsigned char* data, size_t length) override {
            m_walk.m_contentBytes += static_cast<long long>(length);
            if (m_walk.m_contentBytes > pdfContentBudget) {
                m_walk.m_images.unsafe = true;
            }
            if (m_walk.m_images.unsafe || !m_draws.feed(data, length)) {
                // Stops the decoder; the library takes it as a failed read of this stream.
                throw std::length_error("content budget");
            }
        }
        void finish() override { m_draws.finish(); }

    private:
        DrawWalk& m_walk;
        ContentDraws& m_draws;
    };

    void scan(const std::vector<QPDFObjectHandle>& streams, QPDFObjectHandle resources) {
        QPDFObjectHandle xobjects =
            resources.isDictionary() ? resources.getKey("/XObject") : QPDFObjectHandle();
        ContentDraws draws(
            [&](const std::string& name) { return drawn(xobjects, resources, name); });
        for (QPDFObjectHandle stream : streams) {
            if (m_images.unsafe || !stream.isStream()) {
                continue;
            }
            CountingPipeline pipeline(*this, draws);
            stream.pipeStreamData(&pipeline, 0, qpdf_dl_generalized, true);
        }
    }

    bool drawn(QPDFObjectHandle xobjects, QPDFObjectHandle resources, const std::string& name) {
        if (!xobjects.isDictionary() || !xobjects.hasKey(name)) {
            return true;
        }
        QPDFObjectHandle object = xobjects.getKey(name);
        if (!object.isStream() || !object.getDict().getKey("/Subtype").isNameAndEquals("/Form")) {
            return true;
        }
        QPDFObjectHandle own = object.getDict().getKey("/Resources");
        QPDFObjectHandle formResources = own.isDictionary() ? own : resources;
        int entries = 1;
        QPDFObjectHandle formXObjects =
            formResources.isDictionary() ? formResources.getKey("/XObject") : QPDFObjectHandle();
        if (formXObjects.isDictionary()) {
            entries += static_cast<int>(formXObjects.getKeys().size());
        }
        m_images.objects += entries;
        if (m_images.objects > m_entryBudget) {
            m_images.unsafe = true;
            return false;
        }
        m_pending.push_back({object, formResources});
        return true;
    }

    RasterImages& m_images;
    int m_entryBudget;
    long long m_contentBytes = 0;
    std::vector<PendingDraw> m_pending;
};

}  // namespace

void countPageDraws(QPDFObjectHandle page, QPDFObjectHandle resources, RasterImages& images,
                    int entryBudget) {
    if (images.unsafe) {
        return;
    }
    DrawWalk(images, entryBudget).walk(page.getPageContents(), resources);
}

}  // namespace korvane

#include "import/PdfDraws.h"

#include <string>
#include <vector>

#include <qpdf/Pipeline.hh>

#include "import/ContentDraws.h"
#include "import/TilingPattern.h"

namespace korvane {

namespace {

// Graphics states saved deeper than this are not told apart; a stream of nothing but q must
// not grow the walk's memory.
constexpr size_t deepestSavedState = 256;

// The tiling patterns a stream fills and strokes with at one moment, each with the resources
// its own names resolve in; null handles when the colour is not such a pattern.
struct PaintState {
    QPDFObjectHandle fill, fillResources;
    QPDFObjectHandle stroke, strokeResources;
};

// A form or a pattern cell to be walked, with the resources its names resolve in and the
// graphics state it starts from.
struct PendingDraw {
    QPDFObjectHandle stream;
    QPDFObjectHandle resources;
    PaintState state;
};

// What one stream's scan knows: where its names resolve and its saved graphics states.
struct StreamScan {
    QPDFObjectHandle resources, xobjects, patterns;
    std::vector<PaintState> states;
    size_t unsavedDepth = 0;  // saves past deepestSavedState
};

QPDFObjectHandle dictionaryIn(QPDFObjectHandle resources, const char* key) {
    return resources.isDictionary() ? resources.getKey(key) : QPDFObjectHandle();
}

// A form's or a pattern's own resources, or those it was drawn with when it has none.
QPDFObjectHandle ownResources(QPDFObjectHandle stream, QPDFObjectHandle drawnWith) {
    if (!stream.isStream()) {
        return drawnWith;
    }
    QPDFObjectHandle own = stream.getDict().getKey("/Resources");
    return own.isDictionary() ? own : drawnWith;
}

class DrawWalk {
public:
    DrawWalk(RasterImages& images, int entryBudget)
        : m_images(images), m_entryBudget(entryBudget) {}

    void walk(const std::vector<QPDFObjectHandle>& contents, QPDFObjectHandle resources) {
        scan(contents, resources, {});
        while (!m_pending.empty() && !m_images.unsafe) {
            PendingDraw next = m_pending.back();
            m_pending.pop_back();
            scan({next.stream}, next.resources, next.state);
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

    void scan(const std::vector<QPDFObjectHandle>& streams, QPDFObjectHandle resources,
              const PaintState& start) {
        StreamScan scan{resources,
                        dictionaryIn(resources, "/XObject"),
                        dictionaryIn(resources, "/Pattern"),
                        {start},
                        0};
        ContentDraws draws([&](ContentOperator op, const std::string& name) {
            return onOperator(scan, op, name);
        });
        for (QPDFObjectHandle stream : streams) {
            if (m_images.unsafe || !stream.isStream()) {
                continue;
            }
            CountingPipeline pipeline(*this, draws);
            stream.pipeStreamData(&pipeline, 0, qpdf_dl_generalized, true);
        }
    }

    bool onOperator(StreamScan& scan, ContentOperator op, const std::string& name) {
        PaintState& state = scan.states.back();
        switch (op) {
            case ContentOperator::draw:
                return drawn(scan, name);
            case ContentOperator::fillColour:
                state.fill = tilingPattern(scan, name);
                state.fillResources = ownResources(state.fill, scan.resources);
                return true;
            case ContentOperator::strokeColour:
                state.stroke = tilingPattern(scan, name);
                state.strokeResources = ownResources(state.stroke, scan.resources);
                return true;
            case ContentOperator::save:
                if (scan.states.size() < deepestSavedState) {
                    scan.states.push_back(state);
                } else {
                    ++scan.unsavedDepth;
                }
                return true;
            case ContentOperator::restore:
                if (scan.unsavedDepth > 0) {
                    --scan.unsavedDepth;
                } else if (scan.states.size() > 1) {
                    scan.states.pop_back();
                }
                return true;
            case ContentOperator::fill:
                return painted(state.fill, state.fillResources);
            case ContentOperator::stroke:
                return painted(state.stroke, state.strokeResources);
            case ContentOperator::fillAndStroke:
            case ContentOperator::showText:
                // Text may be filled, stroked or both; each counts as drawn.
                return painted(state.fill, state.fillResources) &&
                       painted(state.stroke, state.strokeResources);
        }
        return true;
    }

    // The tiling pattern a colour operator sets, or a null handle: shadings and plain colours
    // draw no content of their own.
    static QPDFObjectHandle tilingPattern(StreamScan& scan, const std::string& name) {
        if (name.empty() || !scan.patterns.isDictionary() || !scan.patterns.hasKey(name)) {
            return QPDFObjectHandle();
        }
        QPDFObjectHandle pattern = scan.patterns.getKey(name);
        return isTilingPattern(pattern) ? pattern : QPDFObjectHandle();
    }

    bool drawn(StreamScan& scan, const std::string& name) {
        if (!scan.xobjects.isDictionary() || !scan.xobjects.hasKey(name)) {
            return true;
        }
        QPDFObjectHandle object = scan.xobjects.getKey(name);
        if (!object.isStream()) {
            return true;
        }
        QPDFObjectHandle dictionary = object.getDict();
        if (dictionary.getKey("/ImageMask").isBool() &&
            dictionary.getKey("/ImageMask").getBoolValue()) {
            // A stencil mask paints with the fill colour, a pattern's cell included.
            const PaintState& state = scan.states.back();
            return painted(state.fill, state.fillResources);
        }
        if (!dictionary.getKey("/Subtype").isNameAndEquals("/Form")) {
            return true;
        }
        return counted(object, ownResources(object, scan.resources), scan.states.back());
    }

    // A pattern cell is drawn afresh each time a paint uses it, from the state of the page.
    bool painted(QPDFObjectHandle pattern, QPDFObjectHandle resources) {
        return !pattern.isStream() || counted(pattern, resources, {});
    }

    // A form or a pattern cell counts 1 and the entries of its image-object dictionary against
    // the page's entry budget each time it is drawn, and is walked again.
    bool counted(QPDFObjectHandle stream, QPDFObjectHandle resources, const PaintState& state) {
        int entries = 1;
        QPDFObjectHandle xobjects = dictionaryIn(resources, "/XObject");
        if (xobjects.isDictionary()) {
            entries += static_cast<int>(xobjects.getKeys().size());
        }
        m_images.objects += entries;
        if (m_images.objects > m_entryBudget) {
            m_images.unsafe = true;
            return false;
        }
        m_pending.push_back({stream, resources, state});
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

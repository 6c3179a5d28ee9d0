#pragma once

#include <optional>

#include "import/reader/ReaderProtocol.h"
#include "import/recognition/TextRecognizer.h"

namespace korvane::reader {

// Where a reader process gets the recognizer for each page or image it reads.
class PageRecognition {
public:
    virtual ~PageRecognition() = default;
    // Called before the page (zero-based; 0 for an image) is read.
    virtual TextRecognizer& recognizerFor(const Job& job, int pageIndex) = 0;
};

// The calling thread's engine for every page.
class EngineRecognition : public PageRecognition {
public:
    TextRecognizer& recognizerFor(const Job&, int) override { return threadTextRecognizer(); }
};

// What a reader's command line, "--parent <pid>" and optionally "--preview", asks for; none for
// any other.
struct ReaderArguments {
    qint64 parent = 0;
    bool preview = false;
};
std::optional<ReaderArguments> readerArguments(int argc, char** argv);

// Process-wide setting and limits of a reader, made before it reads a job. Returns false when
// the process must not go on (started without the single-thread environment, or its parent is
// already gone).
bool prepareReaderProcess(qint64 expectedParent);

// Reads jobs from `input` and answers each on `output` until the input ends; the exit code of
// the process. A failure of a job is answered; only an exhausted memory limit or a garbled job
// ends the process, which its parent takes as a file it cannot read.
int runReaderLoop(int input, int output, PageRecognition& recognition);

// The same for a preview reader: it measures and renders PDF pages, answering each page's pixels
// in a sealed memory file, and refuses every job that would recognise text.
int runPreviewReaderLoop(int input, int output);

}  // namespace korvane::reader

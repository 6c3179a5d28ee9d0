// korvane-reader: reads a client's PDF pages and list images for the import, one job at a time
// from standard input, answering on standard output. Started only by the application, as
//
//   korvane-reader --parent <pid>              for the import
//   korvane-reader --parent <pid> --preview    for the sources sheet's PDF previews, which
//                                              measures and renders pages and recognises nothing

#include <QCoreApplication>

#include "import/reader/ReaderLoop.h"
#include "import/reader/ReaderWall.h"

int main(int argc, char** argv) {
    korvane::reader::closeInheritedDescriptors();
    const std::optional<korvane::reader::ReaderArguments> arguments =
        korvane::reader::readerArguments(argc, argv);
    if (!arguments) {
        return 2;
    }
    QCoreApplication application(argc, argv);
    if (!korvane::reader::prepareReaderProcess(arguments->parent)) {
        return 2;
    }
    korvane::reader::enterReaderWall({.recognition = !arguments->preview});
    if (arguments->preview) {
        return korvane::reader::runPreviewReaderLoop(0, 1);
    }
    korvane::reader::EngineRecognition recognition;
    return korvane::reader::runReaderLoop(0, 1, recognition);
}

// korvane-reader: reads a client's PDF pages and list images for the import, one job at a time
// from standard input, answering on standard output. Started only by the import, as
//
//   korvane-reader --parent <pid>

#include <QCoreApplication>

#include "import/reader/ReaderLoop.h"
#include "import/reader/ReaderWall.h"

int main(int argc, char** argv) {
    korvane::reader::closeInheritedDescriptors();
    const std::optional<qint64> parent = korvane::reader::parentFromArguments(argc, argv);
    if (!parent) {
        return 2;
    }
    QCoreApplication application(argc, argv);
    if (!korvane::reader::prepareReaderProcess(*parent)) {
        return 2;
    }
    korvane::reader::enterReaderWall({.recognition = true});
    korvane::reader::EngineRecognition recognition;
    return korvane::reader::runReaderLoop(0, 1, recognition);
}

// The reader program without its wall, for the tests that compare what a walled reader reads
// with what the same reader reads when nothing is shut. Built only with the tests.

#include <QCoreApplication>

#include "import/reader/ReaderLoop.h"
#include "import/reader/ReaderWall.h"

int main(int argc, char** argv) {
    korvane::reader::closeInheritedDescriptors();
    const std::optional<korvane::reader::ReaderArguments> arguments =
        korvane::reader::readerArguments(argc, argv);
    if (!arguments || arguments->preview) {
        return 2;
    }
    QCoreApplication application(argc, argv);
    if (!korvane::reader::prepareReaderProcess(arguments->parent)) {
        return 2;
    }
    korvane::reader::EngineRecognition recognition;
    return korvane::reader::runReaderLoop(0, 1, recognition);
}

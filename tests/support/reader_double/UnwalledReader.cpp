// The reader program without its wall, for the tests that compare what a walled reader reads
// with what the same reader reads when nothing is shut. Built only with the tests.

#include <cstring>

#include <QCoreApplication>

#include "import/reader/ReaderLoop.h"
#include "import/reader/ReaderWall.h"

int main(int argc, char** argv) {
    korvane::reader::closeInheritedDescriptors();
    if (argc != 3 || std::strcmp(argv[1], "--parent") != 0) {
        return 2;
    }
    bool number = false;
    const qint64 parent = QByteArray(argv[2]).toLongLong(&number);
    QCoreApplication application(argc, argv);
    if (!number || !korvane::reader::prepareReaderProcess(parent)) {
        return 2;
    }
    korvane::reader::EngineRecognition recognition;
    return korvane::reader::runReaderLoop(0, 1, recognition);
}

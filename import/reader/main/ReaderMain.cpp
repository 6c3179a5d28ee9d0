// korvane-reader: reads a client's PDF pages and list images for the import, one job at a time
// from standard input, answering on standard output. Started only by the import, as
//
//   korvane-reader --parent <pid>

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
    korvane::reader::enterReaderWall({.recognition = true});
    korvane::reader::EngineRecognition recognition;
    return korvane::reader::runReaderLoop(0, 1, recognition);
}

// korvane-reader: reads a client's PDF pages and list images for the import, one job at a time
// from standard input, answering on standard output. Started only by the application, as
//
//   korvane-reader --parent <pid>              for the import
//   korvane-reader --parent <pid> --preview    for the sources sheet's PDF previews, which
//                                              measures and renders pages and recognises nothing

#include <cstring>

#include <QCoreApplication>

#include "import/reader/ReaderLoop.h"

int main(int argc, char** argv) {
    const bool preview = argc == 4 && std::strcmp(argv[3], "--preview") == 0;
    if ((argc != 3 && !preview) || std::strcmp(argv[1], "--parent") != 0) {
        return 2;
    }
    bool number = false;
    const qint64 parent = QByteArray(argv[2]).toLongLong(&number);
    QCoreApplication application(argc, argv);
    if (!number || !korvane::reader::prepareReaderProcess(parent)) {
        return 2;
    }
    if (preview) {
        return korvane::reader::runPreviewReaderLoop(0, 1);
    }
    korvane::reader::EngineRecognition recognition;
    return korvane::reader::runReaderLoop(0, 1, recognition);
}

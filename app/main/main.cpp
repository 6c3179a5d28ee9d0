#include <QApplication>

#include "app/ApplicationRun.h"

using namespace korvane;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return runApplication(&makeSystemServices);
}

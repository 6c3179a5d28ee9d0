// The application as its own main() runs it, with one import started as soon as the window is
// shown, for the tests of quitting while readers work:
//   korvane_quit_harness FILE
// The import reads FILE through the readers beside this program. A line on standard input asks
// for a quit as a user makes one: "close" closes the window, "ctrl-q" presses Ctrl+Q in it.
// Signals come from outside.

#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTest>
#include <QUrl>

#include "app/ApplicationRun.h"
#include "app/ApplicationStart.h"
#include "app/MainWindow.h"
#include "workspace/WorkspaceStore.h"

using namespace korvane;

namespace {

void obey(const QByteArray& command, MainWindow& window) {
    if (command == "close") {
        window.close();
    } else if (command == "ctrl-q") {
        window.activateWindow();
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        return 2;
    }
    const QUrl file = QUrl::fromLocalFile(arguments.at(1));
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    return runApplication(&makeSystemServices, [&](RunningApplication& running) {
        running.store().importFiles({file}, false);
        QObject::connect(&commands, &QSocketNotifier::activated, &running.window(),
                         [&running, line = QByteArray()]() mutable {
                             char bytes[64];
                             const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
                             if (count <= 0) {
                                 return;
                             }
                             line.append(bytes, count);
                             for (qsizetype end = line.indexOf('\n'); end >= 0;
                                  end = line.indexOf('\n')) {
                                 obey(line.left(end), running.window());
                                 line.remove(0, end + 1);
                             }
                         });
    });
}

#include "tests/support/ChildProcesses.h"

#include <unistd.h>

#include <QDir>
#include <QFile>

namespace korvane::test {

namespace {

// The fields of /proc/PID/stat after the command name, which may hold spaces and parentheses:
// the state first, then the parent.
QList<QByteArray> statFields(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

}  // namespace

QList<qint64> childProcessesOf(qint64 parent) {
    QList<qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number) {
            continue;
        }
        const QList<QByteArray> fields = statFields(pid);
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent && fields.at(0) != "Z") {
            children.append(pid);
        }
    }
    return children;
}

QList<qint64> childProcesses() {
    return childProcessesOf(::getpid());
}

bool processRuns(qint64 pid) {
    const QList<QByteArray> fields = statFields(pid);
    return !fields.isEmpty() && fields.at(0) != "Z";
}

}  // namespace korvane::test

#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace korvane::test {

// Receives what QDesktopServices would hand to the desktop, once set as a scheme's handler.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

}  // namespace korvane::test

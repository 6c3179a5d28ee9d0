#include "tests/support/widgets/DragEvents.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

#include "tests/support/TestFolders.h"

namespace korvane::test {

namespace {

constexpr Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

template <typename Event>
DragAnswer send(QWidget& target, Event& event) {
    // The receiver must take the event itself.
    event.setAccepted(false);
    QApplication::sendEvent(&target, &event);
    return {event.isAccepted(), event.dropAction()};
}

}  // namespace

DragAnswer sendDragEnter(QWidget& target, const QMimeData& data) {
    QDragEnterEvent event(target.rect().center(), offered, &data, Qt::LeftButton, Qt::NoModifier);
    event.setDropAction(Qt::MoveAction);
    return send(target, event);
}

DragAnswer sendDragMove(QWidget& target, const QMimeData& data) {
    QDragMoveEvent event(target.rect().center(), offered, &data, Qt::LeftButton, Qt::NoModifier);
    event.setDropAction(Qt::MoveAction);
    return send(target, event);
}

void sendDragLeave(QWidget& target) {
    QDragLeaveEvent event;
    QApplication::sendEvent(&target, &event);
}

DragAnswer sendDrop(QWidget& target, const QMimeData& data) {
    QDropEvent event(QPointF(target.rect().center()), offered, &data, Qt::LeftButton,
                     Qt::NoModifier);
    event.setDropAction(Qt::MoveAction);
    return send(target, event);
}

std::unique_ptr<QMimeData> draggedUrls(const QList<QUrl>& urls) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

std::unique_ptr<QMimeData> draggedText(const QString& text) {
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

QList<QUrl> realFiles(const QStringList& relativePaths) {
    QList<QUrl> urls;
    for (const QString& path : relativePaths) {
        writeTestFile(path, "%PDF-1.4\n");
        urls.append(QUrl::fromLocalFile(testPath(path)));
    }
    return urls;
}

}  // namespace korvane::test

#pragma once

#include <memory>

#include <QList>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace korvane::test {

// What a widget answered to one synthetic drag event: whether it took it, and as what.
struct DragAnswer {
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// The drag events the platform sends, with every action offered and the move proposed, as a
// file manager does. `QTest` cannot drive a real drag.
DragAnswer sendDragEnter(QWidget& target, const QMimeData& data);
DragAnswer sendDragMove(QWidget& target, const QMimeData& data);
void sendDragLeave(QWidget& target);
DragAnswer sendDrop(QWidget& target, const QMimeData& data);

// Drag contents: real files (made in the test's folder, with spaces, CJK and "#" in their
// names), text alone, or web addresses.
std::unique_ptr<QMimeData> draggedUrls(const QList<QUrl>& urls);
std::unique_ptr<QMimeData> draggedText(const QString& text);
// Files made below the test's folder; their URLs in the order given.
QList<QUrl> realFiles(const QStringList& relativePaths);
inline const QStringList awkwardFileNames{QStringLiteral("my select #1.pdf"),
                                          QStringLiteral("セレクト 2.pdf"),
                                          QStringLiteral("list#3 final.pdf")};

}  // namespace korvane::test

#include "main_window/kit/PlainText.h"

namespace korvane {

QString plainToolTip(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    // Escaped and kept on its lines, so the tooltip shows exactly the text it was given.
    return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped());
}

QLabel* makePlainLabel(const char* objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace korvane

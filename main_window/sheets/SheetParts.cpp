#include "main_window/sheets/SheetParts.h"

#include <QFontDatabase>

namespace korvane {

QLabel* plainLabel(const char* objectName, TextStyle style, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setFont(kitFont(style, parent->font()));
    return label;
}

QLabel* sheetHeading(const char* objectName, QWidget* parent) {
    return plainLabel(objectName, TextStyle::title2, parent);
}

void setForeground(QWidget* widget, ColorRole role) {
    setForegroundColor(widget, kitColor(role, widget->palette()));
}

void setForegroundColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

QPushButton* sheetButton(const char* objectName, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    return button;
}

void focusInOrder(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* next : widgets) {
        if (next == nullptr) {
            continue;
        }
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, next);
        }
        previous = next;
    }
}

QFont monospacedBody(const QFont& base) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(kitFont(TextStyle::body, base).pixelSize());
    return font;
}

}  // namespace korvane

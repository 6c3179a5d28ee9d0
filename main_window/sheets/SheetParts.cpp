/*
 * Builds named labels and buttons with the settings sheets share, and chains a sheet's widgets
 * into a tab order.
 */
#include "main_window/sheets/SheetParts.h"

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

QPushButton* sheetButton(const char* objectName, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    // Auto-default off keeps a focused button from claiming Return in a dialog; the panel's
    // default button answers it.
    button->setAutoDefault(false);
    return button;
}

void focusInOrder(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* next : widgets) {
        if (next == nullptr) {
            continue;
        }
        // Links neighbours pairwise, so {a, null, b} still joins a to b.
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, next);
        }
        previous = next;
    }
}

}  // namespace korvane

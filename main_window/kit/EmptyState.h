#pragma once

#include <QLabel>
#include <QWidget>

#include "main_window/kit/KitIcons.h"

namespace korvane {

// What a pane shows when it has nothing to show: a large faint symbol over a title, centred,
// and an optional description below.
class EmptyState : public QWidget {
    Q_OBJECT

public:
    EmptyState(Symbol symbol, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // Empty: no description line.
    void setDescription(const QString& description);

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintSymbol();

    Symbol m_symbol;
    QLabel* m_symbolLabel;
    QLabel* m_titleLabel;
    QLabel* m_descriptionLabel;
};

}  // namespace korvane

#pragma once

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "editors/CaptureMarkingSettings.h"

namespace korvane {

class LinkButton;
class NeutralPrimaryButton;
class WorkspaceStore;

// The bottom row of the list tab: the select button with the instruction for the chosen photo
// editor, the caption of automatic marking, and the copy button.
class ActionBar : public QWidget {
    Q_OBJECT

public:
    // `select`: the window's select action, which holds the key; the button triggers it.
    ActionBar(WorkspaceStore& store, QAction* select, QWidget* parent = nullptr);

    void showRows(bool hasRows);
    // The title, the hint and the caption, all read for the chosen editor.
    void showEditor();
    void retranslate();

    static QString markingCaption(const CaptureMarkingSettings& settings);

private:
    WorkspaceStore& m_store;
    QPointer<QAction> m_select;
    NeutralPrimaryButton* m_selectButton;
    QLabel* m_hint;
    LinkButton* m_markingSettings;
    QLabel* m_caption;
    QPushButton* m_copy;
};

}  // namespace korvane

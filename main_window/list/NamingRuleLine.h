#pragma once

#include <QWidget>

#include "records/NamingRule.h"

namespace korvane {

class ElidingLabel;
class LinkButton;
class WorkspaceStore;

// The line under the list header: the way into the naming settings and the rule's summary.
class NamingRuleLine : public QWidget {
    Q_OBJECT

public:
    NamingRuleLine(WorkspaceStore& store, QWidget* parent = nullptr);

    void showRule(const NamingRule& rule);
    void retranslate();

private:
    LinkButton* m_button;
    ElidingLabel* m_summary;
};

}  // namespace korvane

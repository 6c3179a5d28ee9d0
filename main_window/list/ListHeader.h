#pragma once

#include <optional>

#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QUuid>
#include <QWidget>

#include "records/Client.h"
#include "records/PhotoList.h"

namespace korvane {

class ElidingLabel;
class LanguageStore;
class WorkspaceStore;

// The title row of the open list: its title with the rename button, the archived badge, and the
// client whose naming rule the list follows. The list tab and the history tab each hold one.
class ListHeader : public QWidget {
    Q_OBJECT

public:
    ListHeader(WorkspaceStore& store, LanguageStore& language, QWidget* parent = nullptr);

    // Shows the list as the store holds it now, in place.
    void refresh();

    // The client the picker shows for a list: its own id, else the first stored client that
    // equals it in name, rule and return format, else none.
    static std::optional<QUuid> currentClient(const PhotoList& list, const QList<Client>& clients);

private:
    void retranslate();
    void fillPicker(const PhotoList& list, const QList<Client>& clients);
    void choose(int index);

    WorkspaceStore& m_store;
    ElidingLabel* m_title;
    QToolButton* m_renameButton;
    QLabel* m_badge;
    QLabel* m_clientLabel;
    QComboBox* m_picker;
};

}  // namespace korvane

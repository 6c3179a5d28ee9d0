#include "main_window/WindowActions.h"

#include <QGuiApplication>
#include <QPalette>

#include "main_window/kit/KitColors.h"
#include "main_window/kit/KitIcons.h"
#include "main_window/kit/Retranslation.h"
#include "names/ListSummaries.h"
#include "records/LanguageStore.h"
#include "records/Localization.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

WindowActions::WindowActions(WorkspaceStore& store, LanguageStore& language, QObject* parent)
    : QObject(parent), m_store(store), m_editors(new QActionGroup(this)) {
    QAction* newList = make(WindowAction::newList, "action.newList");
    newList->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(newList, &QAction::triggered, this, [this] { m_store.present(AppSheet::newList); });

    QAction* openList = make(WindowAction::openList, "action.openList");
    openList->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(openList, &QAction::triggered, this, [this] { m_store.setSheet(AppSheet::catalog); });

    const QColor ink = kitColor(ColorRole::primaryText, QGuiApplication::palette());
    for (auto [action, symbol] :
         {std::pair{newList, Symbol::plus}, std::pair{openList, Symbol::magnifyingglass}}) {
        action->setIcon(kitIcon(symbol, ink));
        action->setIconVisibleInMenu(false);
    }

    connect(make(WindowAction::addJPEGFolder, "action.addJPEGFolder"), &QAction::triggered, this,
            [this] { m_store.chooseJPEGFolder(); });

    QAction* pasteText = make(WindowAction::pasteText, "action.pasteText");
    pasteText->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_V));
    connect(pasteText, &QAction::triggered, this, [this] { m_store.present(AppSheet::paste); });

    connect(make(WindowAction::exportText, "action.exportText"), &QAction::triggered, this,
            [this] { m_store.exportNamesText(); });

    QAction* settings = make(WindowAction::settings, "action.settings");
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settings->setMenuRole(QAction::NoRole);
    connect(settings, &QAction::triggered, this, [this] { m_store.setSheet(AppSheet::settings); });

    // `triggered`, not `toggled`: choosing the editor already chosen must still reach the store.
    for (auto [which, name, editor] :
         {std::tuple{WindowAction::captureOne, "action.editor.captureOne", PhotoEditor::captureOne},
          std::tuple{WindowAction::lightroomClassic, "action.editor.lightroomClassic",
                     PhotoEditor::lightroomClassic}}) {
        QAction* choice = make(which, name);
        choice->setCheckable(true);
        choice->setText(displayName(editor));
        m_editors->addAction(choice);
        connect(choice, &QAction::triggered, this,
                [this, editor = editor] { m_store.setEditor(editor); });
    }

    QAction* select = make(WindowAction::select, "action.select");
    select->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    connect(select, &QAction::triggered, this, [this] { m_store.prepareSelection(); });

    connect(make(WindowAction::markingSettings, "action.markingSettings"), &QAction::triggered,
            this, [this] { m_store.present(AppSheet::captureSettings); });
    connect(make(WindowAction::undoMarks, "action.undoMarks"), &QAction::triggered, this,
            [this] { m_store.undoMarks(); });
    connect(make(WindowAction::copyList, "action.copyList"), &QAction::triggered, this,
            [this] { m_store.copyNames(std::nullopt, localized("リストをコピー")); });

    for (auto signal : {&WorkspaceStore::dbChanged, &WorkspaceStore::busyChanged,
                        &WorkspaceStore::editorChanged}) {
        connect(&store, signal, this, &WindowActions::refresh);
    }
    whenLanguageChanges(language, this, [this] { retranslate(); });
    retranslate();
}

QAction* WindowActions::make(WindowAction which, const char* name) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    m_actions.at(static_cast<size_t>(which)) = action;
    return action;
}

QAction* WindowActions::action(WindowAction which) const {
    return m_actions.at(static_cast<size_t>(which));
}

const QList<WindowAction>& WindowActions::all() {
    static const QList<WindowAction> actions{
        WindowAction::newList,         WindowAction::openList,         WindowAction::addJPEGFolder,
        WindowAction::pasteText,       WindowAction::exportText,       WindowAction::settings,
        WindowAction::captureOne,      WindowAction::lightroomClassic, WindowAction::select,
        WindowAction::markingSettings, WindowAction::undoMarks,        WindowAction::copyList};
    return actions;
}

void WindowActions::refresh() {
    const bool busy = m_store.busy();
    const std::optional<PhotoList> list = m_store.activeList();
    const bool hasNames = list && !rowNames(*list).isEmpty();
    for (WindowAction which : all()) {
        action(which)->setEnabled(!busy);
    }
    action(WindowAction::settings)->setEnabled(true);
    action(WindowAction::select)->setEnabled(!busy && hasNames);
    action(WindowAction::copyList)->setEnabled(!busy && hasNames);
    action(WindowAction::undoMarks)->setEnabled(!busy && m_store.canUndoMarks());

    action(WindowAction::captureOne)->setChecked(m_store.editor() == PhotoEditor::captureOne);
    action(WindowAction::lightroomClassic)
        ->setChecked(m_store.editor() == PhotoEditor::lightroomClassic);
    action(WindowAction::select)->setText(withoutMnemonic(m_store.selectButtonTitle()));
}

void WindowActions::retranslate() {
    const std::pair<WindowAction, QString> titles[] = {
        {WindowAction::newList, localized("新しいリスト")},
        {WindowAction::openList, localized("リストを開く")},
        {WindowAction::addJPEGFolder, localized("JPEGフォルダを追加")},
        {WindowAction::pasteText, localized("本文を貼り付け")},
        {WindowAction::exportText, localized("テキストに書き出す")},
        {WindowAction::settings, localized("設定…")},
        {WindowAction::markingSettings, localized("星・カラーの設定…")},
        {WindowAction::undoMarks, localized("星・カラー変更を元に戻す")},
        {WindowAction::copyList, localized("リストをコピー")},
    };
    for (const auto& [which, title] : titles) {
        action(which)->setText(withoutMnemonic(title));
    }
    refresh();
}

}  // namespace korvane

#include "app/MenuCommands.h"

#include <QCoreApplication>

#include "main_window/WindowActions.h"
#include "main_window/kit/Retranslation.h"
#include "records/LanguageStore.h"
#include "resources/InformationFile.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

MenuCommands::MenuCommands(QMenuBar& bar, WindowActions& actions, WorkspaceStore& store,
                           LanguageStore& language, WindowServices services, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_language(language),
      m_services(std::move(services)),
      m_fileMenu(addMenu(bar, "menu.file")),
      m_languageMenu(addMenu(bar, "menu.language")),
      m_photoMenu(addMenu(bar, "menu.photoEditor")),
      m_editorMenu(new QMenu(&bar)),
      m_helpMenu(addMenu(bar, "menu.help")),
      m_quit(new QAction(this)),
      m_usage(new QAction(this)),
      m_languages(new QActionGroup(this)) {
    m_fileMenu->addAction(actions.action(WindowAction::newList));
    m_fileMenu->addAction(actions.action(WindowAction::openList));
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(actions.action(WindowAction::addJPEGFolder));
    m_fileMenu->addAction(actions.action(WindowAction::pasteText));
    m_fileMenu->addAction(actions.action(WindowAction::exportText));
    m_fileMenu->addSeparator();
    QAction* settings = actions.action(WindowAction::settings);
    settings->setMenuRole(QAction::PreferencesRole);
    m_fileMenu->addAction(settings);
    m_fileMenu->addSeparator();
    m_quit->setObjectName(QStringLiteral("action.quit"));
    m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quit->setMenuRole(QAction::QuitRole);
    connect(m_quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    m_fileMenu->addAction(m_quit);

    for (AppLanguage choice : allAppLanguages()) {
        auto* item = new QAction(this);
        item->setObjectName(QStringLiteral("action.language.") + textValue(choice));
        item->setCheckable(true);
        item->setData(static_cast<int>(choice));
        m_languages->addAction(item);
        m_languageMenu->addAction(item);
        connect(item, &QAction::triggered, this, [this, choice] { m_language.setChoice(choice); });
    }

    m_editorMenu->setObjectName(QStringLiteral("menu.editorPicker"));
    m_editorMenu->addAction(actions.action(WindowAction::captureOne));
    m_editorMenu->addAction(actions.action(WindowAction::lightroomClassic));
    m_photoMenu->addMenu(m_editorMenu);
    m_photoMenu->addSeparator();
    m_photoMenu->addAction(actions.action(WindowAction::select));
    m_photoMenu->addAction(actions.action(WindowAction::markingSettings));
    m_photoMenu->addAction(actions.action(WindowAction::undoMarks));
    m_photoMenu->addSeparator();
    m_photoMenu->addAction(actions.action(WindowAction::copyList));

    m_usage->setObjectName(QStringLiteral("action.usage"));
    connect(m_usage, &QAction::triggered, this, [this] {
        if (const std::optional<QUrl> address = usageURL(*m_services.information)) {
            m_services.desktop->openUrl(*address);
        }
    });
    m_helpMenu->addAction(m_usage);

    for (auto signal : {&WorkspaceStore::dbChanged, &WorkspaceStore::busyChanged,
                        &WorkspaceStore::editorChanged}) {
        connect(&store, signal, this, &MenuCommands::refresh);
    }
    connect(&language, &LanguageStore::choiceChanged, this, &MenuCommands::refresh);
    whenLanguageChanges(language, this, [this] { retranslate(); });
    retranslate();
}

QMenu* MenuCommands::addMenu(QMenuBar& bar, const char* name) {
    QMenu* menu = bar.addMenu(QString());
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction* MenuCommands::languageAction(AppLanguage language) const {
    for (QAction* item : m_languages->actions()) {
        if (item->data().toInt() == static_cast<int>(language)) {
            return item;
        }
    }
    return nullptr;
}

void MenuCommands::refresh() {
    for (QAction* item : m_languages->actions()) {
        item->setChecked(item->data().toInt() == static_cast<int>(m_language.choice()));
    }
    m_editorMenu->menuAction()->setEnabled(!m_store.busy());
    // The address is read anew each time, as the information file is.
    const bool hasUsage = usageURL(*m_services.information).has_value();
    m_usage->setVisible(hasUsage);
    m_helpMenu->menuAction()->setVisible(hasUsage);
}

void MenuCommands::retranslate() {
    m_fileMenu->setTitle(withoutMnemonic(localized("ファイル")));
    // The language menu is named in both languages, so either reader finds it.
    m_languageMenu->setTitle(withoutMnemonic(QStringLiteral("言語 / Language")));
    m_photoMenu->setTitle(withoutMnemonic(localized("写真ソフト")));
    m_editorMenu->setTitle(withoutMnemonic(localized("連携先")));
    m_helpMenu->setTitle(withoutMnemonic(localized("ヘルプ")));
    m_quit->setText(withoutMnemonic(localized("終了")));
    m_usage->setText(withoutMnemonic(localized("ご利用上の注意")));
    for (QAction* item : m_languages->actions()) {
        item->setText(withoutMnemonic(displayName(static_cast<AppLanguage>(item->data().toInt()))));
    }
    refresh();
}

}  // namespace korvane

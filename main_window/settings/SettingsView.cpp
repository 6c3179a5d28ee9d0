/*
 * Builds the settings sheet as a scrolling column of titled sections and keeps it in step with the
 * store, the language and the application's information. The make functions create the controls
 * once and keep them in members; retranslate() then writes the fixed texts and refresh() the
 * values, states and visibility. User actions go straight to the store, the language object or the
 * desktop, with no draft in between. Store signals lead back to refresh(), which reads everything
 * anew, so the sheet holds no data of its own that could go stale.
 */
#include "main_window/settings/SettingsView.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QSysInfo>
#include <QTextDocument>
#include <QVBoxLayout>

#include "main_window/kit/ElidingLabel.h"
#include "main_window/kit/Retranslation.h"
#include "main_window/kit/SegmentedControl.h"
#include "main_window/settings/GroupedForm.h"
#include "main_window/settings/PrivacyView.h"
#include "main_window/sheets/SheetHost.h"
#include "names/ListSummaries.h"
#include "records/LanguageStore.h"
#include "records/Localization.h"
#include "records/PlatformWording.h"
#include "workspace/WorkspaceStore.h"

namespace korvane {

namespace {

// The box gets no title here; retranslate() sets it. Adding the content to the layout makes it a
// child of the box, whatever parent it was created with.
QGroupBox* makeGroupBox(const char* objectName, QWidget* content, QWidget* parent) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(content);
    return box;
}

// Installs the layout on the widget, so call it once for a widget: Qt refuses a second layout.
QVBoxLayout* column(QWidget* widget, int spacing) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

// A row of a text that may be cut short, a flexible space and a button.
QWidget* makeRow(QWidget* text, QWidget* button, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The stretch gives all spare width to the text, while the button keeps its natural size at
    // the right.
    layout->addWidget(text, 1);
    layout->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace

// The order matters: all sections must exist before retranslate() and refresh() run, because both
// use the member pointers without testing them. A new control has to be created by one of the make
// functions before either of them touches it.
SettingsView::SettingsView(const SheetContext& context) : m_context(context) {
    setObjectName(QStringLiteral("sheet.settings"));
    setFixedSize(sheetSize);

    m_title = makeTextLabel(TextStyle::title2, TextTone::primary, false, this);
    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(m_closeButton, &QPushButton::clicked, this, [this] { m_context.dismiss(); });
    auto* header = new QHBoxLayout;
    header->addWidget(m_title);
    header->addStretch(1);
    header->addWidget(m_closeButton);

    auto* sections = new QWidget(this);
    sections->setObjectName(QStringLiteral("settingsSections"));
    QVBoxLayout* sectionColumn = column(sections, 24);
    m_languageBox = makeGroupBox("languageSection", makeLanguageSection(), sections);
    m_fileNameBox = makeGroupBox("fileNameSection", makeFileNameSection(), sections);
    m_storageBox = makeGroupBox("storageSection", makeStorageSection(), sections);
    m_photoEditorBox = makeGroupBox("photoEditorSection", makePhotoEditorSection(), sections);
    m_aboutBox = makeGroupBox("aboutSection", makeAboutSection(), sections);
    for (QWidget* box :
         {m_languageBox, m_fileNameBox, m_storageBox, m_photoEditorBox, m_aboutBox}) {
        sectionColumn->addWidget(box);
    }
    // Takes up the height left over when the sections are shorter than the viewport, so they are
    // not spread apart.
    sectionColumn->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->viewport()->setAutoFillBackground(false);
    sections->setAutoFillBackground(false);
    scroll->setWidget(sections);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(26, 26, 26, 26);
    layout->setSpacing(20);
    layout->addLayout(header);
    layout->addWidget(scroll, 1);

    setCancelButton(m_closeButton);
    // Return presses nothing here: every button acts at once on stored data.
    setDefaultButton(nullptr);

    WorkspaceStore& store = m_context.store;
    // One slot serves all these signals, as refresh() doesn't need to know what changed. The list
    // compiles only while the signals share one type. When refresh() starts to read another value
    // of the store, the signal for that value belongs here too.
    for (auto signal :
         {&WorkspaceStore::dbChanged, &WorkspaceStore::storageFailedChanged,
          &WorkspaceStore::editorChanged, &WorkspaceStore::busyChanged,
          &WorkspaceStore::statusChanged, &WorkspaceStore::errorChanged,
          &WorkspaceStore::deletedClientChanged, &WorkspaceStore::capturePlanChanged}) {
        connect(&store, signal, this, &SettingsView::refresh);
    }
    // Every assignment of the language, also of the same choice, redraws the sheet.
    connect(&m_context.language, &LanguageStore::choiceChanged, this, [this] {
        // Both calls are needed: refresh() also writes localized texts, such as the one for an
        // application that was not found, and they would stay in the former language without it.
        retranslate();
        refresh();
    });
    retranslate();
    refresh();
}

// Every button made here runs its action and then redraws the sheet, so the result shows even when
// the action sends no signal. The text is left empty for retranslate().
QPushButton* SettingsView::makeButton(const char* objectName, std::function<void()> action,
                                      QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
        // QPointer becomes null when the sheet is deleted. Testing it after the action keeps
        // refresh() from running on a sheet that is gone.
        const QPointer<SettingsView> alive(this);
        action();
        // The action may have replaced this sheet.
        if (alive) {
            refresh();
        }
    });
    return button;
}

QWidget* SettingsView::makeLanguageSection() {
    auto* section = new QWidget(this);
    QVBoxLayout* layout = column(section, 10);
    m_languagePicker = new SegmentedControl(section);
    m_languagePicker->setObjectName(QStringLiteral("languagePicker"));
    connect(m_languagePicker, &SegmentedControl::activated, this, [this](int index) {
        // The index counts in allAppLanguages(), the same order in which retranslate() sets the
        // titles; an index outside the list is ignored. The redraw comes back through
        // choiceChanged.
        if (index >= 0 && index < allAppLanguages().size()) {
            m_context.language.setChoice(allAppLanguages().at(index));
        }
    });
    m_languageNote = makeTextLabel(TextStyle::caption, TextTone::secondary, true, section);
    layout->addWidget(m_languagePicker, 0, Qt::AlignLeft);
    layout->addWidget(m_languageNote);
    return section;
}

QWidget* SettingsView::makeFileNameSection() {
    auto* texts = new QWidget(this);
    QVBoxLayout* layout = column(texts, 6);
    m_ruleSummary = new ElidingLabel(texts);
    m_ruleSummary->setObjectName(QStringLiteral("ruleSummary"));
    m_ruleNote = makeTextLabel(TextStyle::caption, TextTone::secondary, true, texts);
    layout->addWidget(m_ruleSummary);
    layout->addWidget(m_ruleNote);
    // The action asks the store for another sheet, which is a case where this one may be replaced
    // while its own button handler is still running.
    m_namingButton = makeButton(
        "namingSettingsButton", [this] { m_context.store.present(AppSheet::namingSettings); },
        this);
    return makeRow(texts, m_namingButton, this);
}

QWidget* SettingsView::makeStorageSection() {
    // The lambdas below capture this by reference, which binds them to the store itself and not to
    // the local name. They stay valid after this function returns, for as long as the store lives.
    WorkspaceStore& store = m_context.store;
    auto* section = new QWidget(this);
    QVBoxLayout* layout = column(section, 12);
    m_storageNote = makeTextLabel(TextStyle::body, TextTone::secondary, true, section);
    m_exportButton = makeButton(
        "exportBackupButton", [&store] { store.exportBackup(); }, section);
    m_restoreButton = makeButton(
        "restoreBackupButton", [&store] { store.restoreBackup(); }, section);
    m_formerDataButton = makeButton(
        "formerDataButton", [&store] { store.importFormerData(); }, section);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_exportButton);
    buttons->addWidget(m_restoreButton);
    buttons->addWidget(m_formerDataButton);
    buttons->addStretch(1);
    m_restorePreviousButton = makeButton(
        "restorePreviousButton", [&store] { store.restorePreviousSave(); }, section);
    // Changes only the text colour, in a copy of the button's palette. The button itself is always
    // created; refresh() shows it only while the store reports failed storage.
    QPalette orange = m_restorePreviousButton->palette();
    orange.setColor(QPalette::ButtonText, kitColor(ColorRole::orange, orange));
    m_restorePreviousButton->setPalette(orange);
    m_openFolderButton = makeLinkButton(section);
    m_openFolderButton->setObjectName(QStringLiteral("openStoreFolderButton"));
    // Connected directly and not through makeButton(), so no redraw follows; opening a folder
    // changes nothing that the sheet shows.
    connect(m_openFolderButton, &QPushButton::clicked, this, &SettingsView::openStorageFolder);
    layout->addWidget(m_storageNote);
    layout->addLayout(buttons);
    layout->addWidget(m_restorePreviousButton, 0, Qt::AlignLeft);
    layout->addWidget(m_openFolderButton, 0, Qt::AlignLeft);
    return section;
}

QWidget* SettingsView::makePhotoEditorSection() {
    WorkspaceStore& store = m_context.store;
    auto* section = new QWidget(this);
    QVBoxLayout* layout = column(section, 12);

    m_editorLabel = makeTextLabel(TextStyle::body, TextTone::primary, false, section);
    m_editorPicker = new SegmentedControl(section);
    m_editorPicker->setObjectName(QStringLiteral("editorPicker"));
    QStringList editorNames;
    // The names are set once here and are not part of retranslate(). Their order is that of
    // allPhotoEditors(), which the handler below and refresh() both use to turn an index into an
    // editor and back.
    for (PhotoEditor editor : allPhotoEditors()) {
        editorNames.append(displayName(editor));
    }
    m_editorPicker->setTitles(editorNames);
    connect(m_editorPicker, &SegmentedControl::activated, this, [this](int index) {
        if (index >= 0 && index < allPhotoEditors().size()) {
            m_context.store.setEditor(allPhotoEditors().at(index));
        }
    });
    auto* pickerRow = new QHBoxLayout;
    pickerRow->setSpacing(10);
    pickerRow->addWidget(m_editorLabel);
    pickerRow->addWidget(m_editorPicker);
    pickerRow->addStretch(1);
    layout->addLayout(pickerRow);

    // One container for the plug-in rows, so that refresh() can show or hide them with a single
    // call.
    m_lightroomItems = new QWidget(section);
    m_lightroomItems->setObjectName(QStringLiteral("lightroomItems"));
    QVBoxLayout* items = column(m_lightroomItems, 12);
    m_lightroomVersion = makeTextLabel(TextStyle::body, TextTone::primary, false, m_lightroomItems);
    m_lightroomInstructions =
        makeTextLabel(TextStyle::callout, TextTone::primary, true, m_lightroomItems);
    m_savePluginButton = makeButton(
        "savePluginButton", [&store] { store.saveLightroomPlugin(); }, m_lightroomItems);
    m_pluginLocation =
        makeTextLabel(TextStyle::callout, TextTone::secondary, true, m_lightroomItems);
    m_pluginLocation->setObjectName(QStringLiteral("pluginLocation"));
    // A path the user may want to copy.
    m_pluginLocation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pluginNote = makeTextLabel(TextStyle::caption, TextTone::secondary, true, m_lightroomItems);
    items->addWidget(m_lightroomVersion);
    items->addWidget(m_lightroomInstructions);
    items->addWidget(m_savePluginButton, 0, Qt::AlignLeft);
    items->addWidget(m_pluginLocation);
    items->addWidget(m_pluginNote);
    layout->addWidget(m_lightroomItems);

    m_captureOneBox = makeGroupBox("captureOneBox", makeCaptureOnePanel(section), section);
    layout->addWidget(m_captureOneBox);

    m_lightroomMarking = makeTextLabel(TextStyle::body, TextTone::primary, true, section);
    m_lightroomMarking->setObjectName(QStringLiteral("lightroomMarkingSummary"));
    // Leads to the same sheet as the button in the Capture One panel. Each editor has its own row,
    // and refresh() shows one of the two.
    m_lightroomMarkingButton = makeButton(
        "lightroomMarkingButton", [&store] { store.present(AppSheet::captureSettings); }, section);
    m_lightroomMarkingRow = makeRow(m_lightroomMarking, m_lightroomMarkingButton, section);
    layout->addWidget(m_lightroomMarkingRow);
    return section;
}

QWidget* SettingsView::makeCaptureOnePanel(QWidget* parent) {
    WorkspaceStore& store = m_context.store;
    auto* panel = new QWidget(parent);
    QVBoxLayout* layout = column(panel, 10);

    m_systemLabel = makeTextLabel(TextStyle::body, TextTone::primary, false, panel);
    m_systemValue = makeTextLabel(TextStyle::body, TextTone::primary, false, panel);
    m_systemValue->setObjectName(QStringLiteral("systemVersion"));
    m_captureOneValue = makeTextLabel(TextStyle::body, TextTone::primary, false, panel);
    m_captureOneValue->setObjectName(QStringLiteral("captureOneVersion"));
    // Needs no member: its text is the product's name, set once and left alone when the language
    // changes.
    QLabel* captureOneLabel = makeTextLabel(TextStyle::body, TextTone::primary, false, panel);
    captureOneLabel->setText(displayName(PhotoEditor::captureOne));
    // Builds one line for each pair, with the name at the left, the value at the right and the
    // stretch between them.
    for (const auto& [label, value] :
         {std::pair{m_systemLabel, m_systemValue}, std::pair{captureOneLabel, m_captureOneValue}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        row->addStretch(1);
        row->addWidget(value);
        layout->addLayout(row);
    }

    m_captureOneMarking = makeTextLabel(TextStyle::headline, TextTone::primary, true, panel);
    m_captureOneMarking->setObjectName(QStringLiteral("captureOneMarkingSummary"));
    m_captureOneMarkingButton = makeButton(
        "captureOneMarkingButton", [&store] { store.present(AppSheet::captureSettings); }, panel);
    layout->addWidget(makeRow(m_captureOneMarking, m_captureOneMarkingButton, panel));

    m_captureOneNote = makeTextLabel(TextStyle::callout, TextTone::secondary, true, panel);
    m_fallbackNote = makeTextLabel(TextStyle::caption, TextTone::secondary, true, panel);
    m_diagnosticsButton = makeButton(
        "diagnosticsButton", [this] { copyDiagnostics(); }, panel);
    layout->addWidget(m_captureOneNote);
    layout->addWidget(m_fallbackNote);
    layout->addWidget(m_diagnosticsButton, 0, Qt::AlignLeft);
    return panel;
}

QWidget* SettingsView::makeAboutSection() {
    auto* section = new QWidget(this);
    QVBoxLayout* layout = column(section, 10);
    m_productLine = makeTextLabel(TextStyle::headline, TextTone::primary, false, section);
    m_productLine->setObjectName(QStringLiteral("productLine"));
    m_aboutNote = makeTextLabel(TextStyle::callout, TextTone::secondary, true, section);
    m_privacyButton = makeButton(
        "privacyButton", [this] { showPrivacy(); }, section);
    // Makes a link that looks up its address at the moment of the click. The same functions decide
    // in refresh() whether the link is visible, so a link and its address can't drift apart.
    // Without an information source, or without an address in it, a click does nothing.
    const auto link = [this, section](const char* objectName,
                                      std::optional<QUrl> (*address)(const InformationSource&)) {
        QPushButton* button = makeLinkButton(section);
        button->setObjectName(QString::fromLatin1(objectName));
        connect(button, &QPushButton::clicked, this, [this, address] {
            const InformationSource* information = m_context.services.information.get();
            if (const std::optional<QUrl> url =
                    information ? address(*information) : std::nullopt) {
                m_context.services.desktop->openUrl(*url);
            }
        });
        return button;
    };
    m_usageLink = link("usageLink", &usageURL);
    m_termsLink = link("termsLink", &termsURL);
    m_supportLink = link("supportLink", &supportURL);
    auto* links = new QHBoxLayout;
    links->setSpacing(12);
    links->addWidget(m_privacyButton);
    links->addWidget(m_usageLink);
    links->addWidget(m_termsLink);
    links->addWidget(m_supportLink);
    links->addStretch(1);
    layout->addWidget(m_productLine);
    layout->addWidget(m_aboutNote);
    layout->addLayout(links);
    return section;
}

// Gives an empty string when there is no information source or when the value is not a JSON
// string. A number such as 1.2 counts as missing too, and the product line then shows no version.
QString SettingsView::shortVersion() const {
    if (!m_context.services.information) {
        return {};
    }
    const QJsonValue version =
        m_context.services.information->value(QStringLiteral("CFBundleShortVersionString"));
    return version.isString() ? version.toString() : QString();
}

QString SettingsView::operatingSystemText() const {
    // A function supplied by the services takes precedence; an empty one tests false, and Qt's own
    // description of the system is used.
    return m_context.services.operatingSystemText ? m_context.services.operatingSystemText()
                                                  : QSysInfo::prettyProductName();
}

// The fallback is translated at the time of the call, so a label that shows it must be filled
// again after a change of language.
QString SettingsView::versionOrMissing(PhotoEditor editor) const {
    return m_context.store.installedVersion(editor).value_or(
        localized("対応するアプリが見つかりません"));
}

QString SettingsView::diagnosticsText() const {
    const std::optional<QString> captureOne =
        m_context.store.installedVersion(PhotoEditor::captureOne);
    // Gives three lines, each ended by a line break. With version 2.1 and no Capture One found,
    // the first is "Korvane 2.1", the second the system's name and the third "Capture One: 未検出",
    // with the last word in the current language.
    return QStringLiteral("Korvane ") + shortVersion() + QLatin1Char('\n') + operatingSystemText() +
           QLatin1Char('\n') + QStringLiteral("Capture One: ") +
           captureOne.value_or(localized("未検出")) + QLatin1Char('\n');
}

void SettingsView::copyDiagnostics() {
    // Nothing confirms the copy.
    m_context.services.pasteboard->writeString(diagnosticsText());
}

void SettingsView::openStorageFolder() {
    if (const std::optional<QString> folder = m_context.store.storeFolder()) {
        // fromLocalFile() treats the text as a path. Parsed as a URL, a folder name with "#" or
        // "%" in it would be misread. When the store has no folder, the click does nothing.
        m_context.services.desktop->openUrl(QUrl::fromLocalFile(*folder));
    }
}

void SettingsView::showPrivacy() {
    const InformationSource* information = m_context.services.information.get();
    // An address in the information source wins and opens outside the application. The built-in
    // statement is shown only when there is no source or it has no such address.
    if (const std::optional<QUrl> address =
            information ? privacyPolicyURL(*information) : std::nullopt) {
        m_context.services.desktop->openUrl(*address);
        return;
    }
    SheetHost& host = m_context.host;
    // The callback closes the child layer alone. It doesn't use m_context.dismiss(), the call
    // behind this sheet's own close button. It captures the host and not this sheet, so it needs
    // nothing from the sheet once it is set.
    host.present(SheetLayer::childSheet, new PrivacyView(m_context.language, [&host] {
                     host.close(SheetLayer::childSheet);
                 }));
}

// Sets every changing value and state from the current data, so it can run at any time and any
// number of times. It should only read from the store: a change made here could send one of the
// connected signals and call it again.
void SettingsView::refresh() {
    WorkspaceStore& store = m_context.store;
    const bool busy = store.busy();
    const PhotoEditor editor = store.editor();
    const bool lightroom = editor == PhotoEditor::lightroomClassic;

    m_languagePicker->setCurrentIndex(
        static_cast<int>(allAppLanguages().indexOf(m_context.language.choice())));

    const Database db = store.db();
    // This is the default rule, not that of the open list, which the naming sheet would load
    // first. With no stored default it falls back to a newly constructed rule, just as that sheet
    // does.
    const QString rule = summary(db.defaultNamingRule.value_or(NamingRule{}));
    m_ruleSummary->setText(rule);
    // Tooltips guess rich text; the rule is data and must show as typed.
    m_ruleSummary->setToolTip(Qt::convertFromPlainText(rule));

    // A restore or an editor switch in the middle of a long action would pull the data or the
    // editor from under it.
    m_restoreButton->setEnabled(!busy);
    m_formerDataButton->setEnabled(!busy);
    m_restorePreviousButton->setEnabled(!busy);
    // Visibility and enabling are separate: if storage has failed during a long action, the button
    // is visible but greyed out until the action ends.
    m_restorePreviousButton->setVisible(store.storageFailed());
    m_editorPicker->setEnabled(!busy);
    m_editorPicker->setCurrentIndex(static_cast<int>(allPhotoEditors().indexOf(editor)));

    // The two groups exclude each other. Any editor other than Lightroom Classic gets the Capture
    // One box, so a third editor would need a case of its own here.
    m_lightroomItems->setVisible(lightroom);
    m_lightroomMarkingRow->setVisible(lightroom);
    m_captureOneBox->setVisible(!lightroom);
    const QString marking = store.markingSettings().markingSummary();
    // Only the visible group is filled. The hidden one keeps its older texts until a refresh with
    // its editor selected writes them, which happens in the same pass that shows it.
    if (lightroom) {
        m_lightroomVersion->setText(displayName(PhotoEditor::lightroomClassic) + QLatin1Char(' ') +
                                    versionOrMissing(PhotoEditor::lightroomClassic));
        m_pluginLocation->setText(store.lightroomPluginLocationText());
        m_lightroomMarking->setText(marking);
    } else {
        m_systemValue->setText(operatingSystemText());
        m_captureOneValue->setText(versionOrMissing(PhotoEditor::captureOne));
        m_captureOneMarking->setText(marking);
    }

    m_productLine->setText(localized("コルヴァーネ {0}", shortVersion()));
    const InformationSource* information = m_context.services.information.get();
    const std::optional<QUrl> usage = information ? usageURL(*information) : std::nullopt;
    const std::optional<QUrl> terms = information ? termsURL(*information) : std::nullopt;
    m_usageLink->setVisible(usage.has_value());
    // The terms are left out when the usage notes already lead there.
    m_termsLink->setVisible(terms.has_value() && terms != usage);
    // The pointer is tested first, so supportURL() is not called without an information source.
    m_supportLink->setVisible(information && supportURL(*information).has_value());
}

// Writes the texts that depend on the language alone; those that also hold data belong in
// refresh(). Every button and box made with an empty text gets it here, so a new one needs a line
// in this function.
void SettingsView::retranslate() {
    m_title->setText(localized("設定"));
    m_closeButton->setText(withoutMnemonic(localized("閉じる")));
    // Qt reads "&" in a button text or box title as the mark of a shortcut key, hence
    // withoutMnemonic() for those. The label texts are set as they are.
    m_languageBox->setTitle(withoutMnemonic(localized("言語")));
    m_fileNameBox->setTitle(withoutMnemonic(localized("ファイル名の設定")));
    m_storageBox->setTitle(withoutMnemonic(localized("リストと保存データ")));
    m_photoEditorBox->setTitle(withoutMnemonic(localized("写真ソフトとの連携")));
    m_aboutBox->setTitle(withoutMnemonic(localized("このアプリについて")));

    QStringList languages;
    for (AppLanguage language : allAppLanguages()) {
        languages.append(displayName(language));
    }
    // The titles are set anew for each language. Both callers run refresh() straight afterwards,
    // which marks the current choice again.
    m_languagePicker->setTitles(languages);
    m_languagePicker->setAccessibleName(localized("言語"));
    m_languageNote->setText(
        localized("画面の言語だけを切り替えます。保存済みの名前やリストは変更しません。"));

    m_ruleNote->setText(localized("クライアントを登録しなくても、自分の命名形式を設定できます。"));
    m_namingButton->setText(withoutMnemonic(localized("ファイル名の設定")));

    m_storageNote->setText(
        localized("リスト・クライアント・履歴は、このアプリ専用の保存場所に自動保存します。"));
    m_exportButton->setText(withoutMnemonic(localized("バックアップを書き出す")));
    m_restoreButton->setText(withoutMnemonic(localized("バックアップを復元")));
    m_formerDataButton->setText(withoutMnemonic(localized("以前のZorekから読み込む")));
    m_restorePreviousButton->setText(withoutMnemonic(localized("前回の保存から復元")));
    m_openFolderButton->setText(withoutMnemonic(localized("保存場所を開く")));

    m_editorLabel->setText(localized("連携先"));
    // The visible label beside the picker is a separate widget with no link to it, so the picker
    // is given the same name for screen readers.
    m_editorPicker->setAccessibleName(localized("連携先"));
    m_lightroomInstructions->setText(localized(
        "初回に専用プラグインを保存し、Classicの「ファイル → プラグインマネージャー → 追加」で登録してください。"));
    m_savePluginButton->setText(withoutMnemonic(localized("Lightroomプラグインを保存…")));
    m_pluginNote->setText(localized(
        "保存先フォルダで依頼と結果を受け渡します。プラグインは保存した場所から追加してください。"));
    m_lightroomMarkingButton->setText(withoutMnemonic(localized("星・カラーの設定")));
    m_captureOneBox->setTitle(withoutMnemonic(localized("Capture Oneとの連携")));
    m_systemLabel->setText(platformWording(PlatformText::operatingSystemLabel));
    m_captureOneMarkingButton->setText(withoutMnemonic(localized("星・カラーの設定")));
    m_captureOneNote->setText(platformWording(PlatformText::captureOneLinkNote));
    m_fallbackNote->setText(localized(
        "対応するアプリが見つからない場合や連携できない場合も、リストをコピーして利用できます。"));
    m_diagnosticsButton->setText(withoutMnemonic(localized("診断情報をコピー")));

    // Comes from platformWording() instead of a fixed text, as do the system label and the Capture
    // One note above, because the wording depends on the platform.
    m_aboutNote->setText(platformWording(PlatformText::aboutReadingNote));
    m_privacyButton->setText(withoutMnemonic(localized("プライバシーについて")));
    m_usageLink->setText(withoutMnemonic(localized("ご利用上の注意")));
    m_termsLink->setText(withoutMnemonic(localized("利用規約")));
    m_supportLink->setText(withoutMnemonic(localized("お問い合わせ")));
}

}  // namespace korvane

#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "editors/PhotoEditor.h"
#include "main_window/sheets/SheetContext.h"
#include "main_window/sheets/SheetPanel.h"

namespace korvane {

class ElidingLabel;
class SegmentedControl;

// The settings sheet: the interface language, the default naming rule, the stored data, the
// link to the photo editor and what the application is. It keeps no settings of its own: every
// control acts at once on the store or the language store, and everything shown is read again
// whenever either announces a change and after each of its buttons.
class SettingsView : public SheetPanel {
    Q_OBJECT

public:
    static constexpr QSize sheetSize{790, 700};

    explicit SettingsView(const SheetContext& context);

    // The three lines the diagnostics button copies.
    QString diagnosticsText() const;

private:
    QWidget* makeLanguageSection();
    QWidget* makeFileNameSection();
    QWidget* makeStorageSection();
    QWidget* makePhotoEditorSection();
    QWidget* makeCaptureOnePanel(QWidget* parent);
    QWidget* makeAboutSection();
    // A button whose action is followed by a refresh, for what has no signal of its own.
    QPushButton* makeButton(const char* objectName, std::function<void()> action, QWidget* parent);

    void refresh();
    void retranslate();
    void openStorageFolder();
    void copyDiagnostics();
    void showPrivacy();
    QString shortVersion() const;
    QString operatingSystemText() const;
    QString versionOrMissing(PhotoEditor editor) const;

    SheetContext m_context;

    QLabel* m_title = nullptr;
    QPushButton* m_closeButton = nullptr;
    QGroupBox* m_languageBox = nullptr;
    QGroupBox* m_fileNameBox = nullptr;
    QGroupBox* m_storageBox = nullptr;
    QGroupBox* m_photoEditorBox = nullptr;
    QGroupBox* m_aboutBox = nullptr;

    SegmentedControl* m_languagePicker = nullptr;
    QLabel* m_languageNote = nullptr;

    ElidingLabel* m_ruleSummary = nullptr;
    QLabel* m_ruleNote = nullptr;
    QPushButton* m_namingButton = nullptr;

    QLabel* m_storageNote = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_restoreButton = nullptr;
    QPushButton* m_formerDataButton = nullptr;
    QPushButton* m_restorePreviousButton = nullptr;
    QPushButton* m_openFolderButton = nullptr;

    QLabel* m_editorLabel = nullptr;
    SegmentedControl* m_editorPicker = nullptr;
    QWidget* m_lightroomItems = nullptr;
    QLabel* m_lightroomVersion = nullptr;
    QLabel* m_lightroomInstructions = nullptr;
    QPushButton* m_savePluginButton = nullptr;
    QLabel* m_pluginLocation = nullptr;
    QLabel* m_pluginNote = nullptr;
    QWidget* m_lightroomMarkingRow = nullptr;
    QLabel* m_lightroomMarking = nullptr;
    QPushButton* m_lightroomMarkingButton = nullptr;
    QGroupBox* m_captureOneBox = nullptr;
    QLabel* m_systemLabel = nullptr;
    QLabel* m_systemValue = nullptr;
    QLabel* m_captureOneValue = nullptr;
    QLabel* m_captureOneMarking = nullptr;
    QPushButton* m_captureOneMarkingButton = nullptr;
    QLabel* m_captureOneNote = nullptr;
    QLabel* m_fallbackNote = nullptr;
    QPushButton* m_diagnosticsButton = nullptr;

    QLabel* m_productLine = nullptr;
    QLabel* m_aboutNote = nullptr;
    QPushButton* m_privacyButton = nullptr;
    QPushButton* m_usageLink = nullptr;
    QPushButton* m_termsLink = nullptr;
    QPushButton* m_supportLink = nullptr;
};

}  // namespace korvane

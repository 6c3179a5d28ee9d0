#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "main_window/MainView.h"
#include "main_window/sheets/SheetHost.h"
#include "records/LanguageStore.h"
#include "tests/support/capture_one/SimulatedCaptureOne.h"
#include "tests/support/widgets/VisibleTexts.h"
#include "tests/support/widgets/WindowHarness.h"
#include "workspace/WorkspaceStore.h"

namespace korvane::test {

// The main view shown in Japanese over a store on the test folder, with an information file
// that has a version and every address but the privacy one, and Capture One installed.
class ViewTest : public ::testing::Test {
public:
    static inline const QString version = QStringLiteral("2.4.0");
    static inline const QString captureOneVersion = QStringLiteral("16.4.2");

    void SetUp() override {
        window.language.setChoice(AppLanguage::japanese);
        window.information->values = {
            {QStringLiteral("CFBundleShortVersionString"), version},
            {QStringLiteral("UsageURL"), QStringLiteral("https://example.com/usage")},
            {QStringLiteral("PellumTermsURL"), QStringLiteral("https://example.com/terms")},
            {QStringLiteral("SupportURL"), QStringLiteral("https://example.com/support")},
        };
        installCaptureOne(captureOneVersion);
    }

    void installCaptureOne(const std::optional<QString>& shortVersion) {
        auto& installed = window.stores.captureOne->locator()->installed;
        installed.remove(SimulatedCaptureOne::identifier);
        if (shortVersion) {
            installed.insert(SimulatedCaptureOne::identifier,
                             {QStringLiteral("/Applications/Capture One.app"), *shortVersion});
        }
    }

    MainView& show() { return window.showMainView(); }
    WorkspaceStore& store() { return window.store(); }
    SheetHost& host() { return window.mainView().sheetHost(); }
    SheetPanel* panel(SheetLayer layer = SheetLayer::appSheet) { return host().panel(layer); }
    QString shownSheet(SheetLayer layer = SheetLayer::appSheet) {
        SheetPanel* shown = panel(layer);
        return shown != nullptr ? shown->objectName() : QString();
    }
    // The sheet of the store's `sheet`, as its own type; fails the test when another is shown.
    template <typename Sheet>
    Sheet& sheet(AppSheet which) {
        store().setSheet(which);
        auto* shown = qobject_cast<Sheet*>(panel());
        EXPECT_NE(shown, nullptr);
        return *shown;
    }

    // The widget of that name below `root`, failing the test when there is none.
    template <typename T>
    static T& child(const QObject& root, const char* name) {
        T* found = root.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // A button below `root` labelled `text`; null when none is shown.
    static QAbstractButton* button(const QWidget& root, const QString& text) {
        for (QAbstractButton* candidate : root.findChildren<QAbstractButton*>()) {
            if (candidate->text() == text && candidate->isVisibleTo(root.window())) {
                return candidate;
            }
        }
        return nullptr;
    }
    static void click(const QWidget& root, const QString& text) {
        QAbstractButton* found = button(root, text);
        ASSERT_NE(found, nullptr) << text.toStdString();
        QTest::mouseClick(found, Qt::LeftButton);
    }

    WindowHarness window;
};

}  // namespace korvane::test

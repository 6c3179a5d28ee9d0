#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTest>

#include "main_window/sheets/SheetHost.h"
#include "tests/support/sheets/plans/PlanSamples.h"
#include "tests/support/widgets/WindowHarness.h"
#include "workspace/WorkspaceStore.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace korvane::test {

// The main window over a store on the test's folder; each sheet test opens its sheet in it.
class SheetTest : public ::testing::Test {
public:
    WorkspaceStore& store() { return window.store(); }
    MainView& show() { return window.showMainView(); }
    SheetHost& host() { return window.mainView().sheetHost(); }

    template <typename T = QWidget>
    T* find(const char* name) {
        return window.find<T>(QString::fromLatin1(name));
    }

    // The sheet the store names, once the router has shown it.
    template <typename T>
    T* open(AppSheet sheet) {
        store().setSheet(sheet);
        WindowHarness::settle();
        return qobject_cast<T*>(host().panel(SheetLayer::appSheet));
    }

    // A key as the photographer types it: to whatever holds the focus.
    static void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
        WindowHarness::settle();
    }

    // Chooses the item of a picker as a click on it would.
    static void choose(QComboBox* picker, int index) {
        picker->setCurrentIndex(index);
        emit picker->activated(index);
    }

    static QStringList items(const QComboBox* picker) {
        QStringList texts;
        for (int at = 0; at < picker->count(); ++at) {
            texts.append(picker->itemText(at));
        }
        return texts;
    }

    QString error() { return store().error().value_or(QString()); }

    // Rewrites "lists.json" behind the store's back, so every later save is refused.
    static void changeStoredFileOutside() {
        QFile file(StoreHarness::storeRoot() + QStringLiteral("/lists.json"));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("\n");
    }

    WindowHarness window;
};

}  // namespace korvane::test

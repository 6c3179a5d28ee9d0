#pragma once

#include <gtest/gtest.h>
#include <ostream>

#include <QAbstractButton>
#include <QLabel>
#include <QString>

#include "main_window/kit/ElidingLabel.h"
#include "main_window/list/ListTabNames.h"
#include "tests/support/widgets/WindowHarness.h"
#include "tests/support/workspace/RecordingImportRunner.h"
#include "tests/support/workspace/SeededList.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace korvane::test {

// The main window over a fresh store, with the list tab's controls found by their names.
class ListTabTest : public ::testing::Test {
protected:
    // A fresh window on the first start's list; `seeded`: filled with the seeded list.
    MainView& show(bool seeded = false, QSize size = MainView::minimumViewSize) {
        harness.stores.importItems = imports.runner();
        MainView& view = harness.showMainView(size);
        if (seeded) {
            EXPECT_TRUE(seedList(store()));
        }
        WindowHarness::settle();
        return view;
    }

    WorkspaceStore& store() { return harness.store(); }

    template <typename T = QWidget>
    T* find(const char* name) {
        T* found = harness.find<T>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The text a control shows, whatever kind of control it is.
    QString shownText(const char* name) {
        QObject* control = harness.find<QObject>(QString::fromLatin1(name));
        if (auto* label = qobject_cast<QLabel*>(control)) {
            return label->text();
        }
        if (auto* eliding = qobject_cast<ElidingLabel*>(control)) {
            return eliding->text();
        }
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            return button->text();
        }
        ADD_FAILURE() << "no text control " << name;
        return {};
    }

    bool shown(const char* name) {
        QWidget* widget = harness.find<QWidget>(QString::fromLatin1(name));
        return widget != nullptr && widget->isVisible();
    }

    bool enabled(const char* name) {
        QWidget* widget = harness.find<QWidget>(QString::fromLatin1(name));
        return widget != nullptr && widget->isEnabled();
    }

    WindowHarness harness;
    RecordingImportRunner imports;
};

}  // namespace korvane::test

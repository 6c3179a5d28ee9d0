#pragma once

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "editors/CapturePlan.h"
#include "editors/capture_one/CaptureOneBridge.h"
#include "platform/Preferences.h"
#include "records/AppFailure.h"
#include "tests/support/capture_one/SimulatedCaptureOne.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace korvane::test {

// The messages are compared in the interface's own language.
inline void useJapanese() {
    standardPreferences()->setValue(QStringLiteral("KorvaneInterfaceLanguage"),
                                    QStringLiteral("ja"));
}

// The message of the AppFailure an action throws; a failure of the test when it throws none.
inline QString failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const AppFailure& failure) {
        return failure.message();
    }
    ADD_FAILURE() << "nothing was thrown";
    return {};
}

inline QString generalFailure(const QString& message, int number) {
    return QStringLiteral("Capture Oneの操作を完了できませんでした。成功扱いにはしていません。\n") +
           message + QStringLiteral("（") + QString::number(number) + QStringLiteral("）");
}

inline QString openFolderFailure(const QString& message) {
    return QStringLiteral(
               "Capture Oneの撮影フォルダ・アルバムを開いてから、もう一度実行してください。\n") +
           message;
}

inline const QString photosChanged =
    QStringLiteral("Capture Oneの写真一覧が変化しました。もう一度確認してください。");

// A simulated Capture One showing one session ("doc-1", collection "col-1") of four photos,
// the third selected, and the bridge that talks to it.
struct CaptureOneFixture {
    std::shared_ptr<SimulatedCaptureOne> capture = std::make_shared<SimulatedCaptureOne>();
    CaptureOneBridge bridge{capture, capture->locator()};

    CaptureOneFixture() {
        useJapanese();
        capture->openDocument(
            QStringLiteral("doc-1"), QStringLiteral("Shoot"), QStringLiteral("col-1"),
            QStringLiteral("Capture"),
            {
                {QStringLiteral("v1"), QStringLiteral("IMG_0001.CR3"), true, 1, {}},
                {QStringLiteral("v2"), QStringLiteral("IMG_0002.CR3"), true, 2, {}},
                {QStringLiteral("v3"), QStringLiteral("IMG_0003.CR3"), true, 3, {}},
                {QStringLiteral("v4"), QStringLiteral("IMG_0004.CR3"), true, 4, {}},
            });
        capture->variant(QStringLiteral("v3"))->selected = true;
    }

    // A ready plan for the given photos of what Capture One shows now, read without the bridge.
    CapturePlan planFor(const QStringList& ids) {
        CapturePlan plan;
        plan.id = QUuid::createUuid();
        plan.listID = QUuid::createUuid();
        plan.snapshot = shownSnapshot();
        for (const QString& id : ids) {
            for (const CaptureVariant& variant : plan.snapshot.variants) {
                if (variant.id == id) {
                    plan.names.append(variant.name);
                    plan.matches.append(
                        {variant.name, CaptureMatchKind::matched, {variant}, variant.id});
                }
            }
        }
        return plan;
    }

    CaptureSnapshot shownSnapshot() {
        CaptureSnapshot snapshot;
        snapshot.version = capture->version;
        snapshot.documentID = capture->document()->id;
        snapshot.documentName = capture->document()->name;
        snapshot.collectionID = capture->collection()->id;
        snapshot.collectionName = capture->collection()->name;
        for (const QString& id : capture->shownIDs()) {
            const SimVariant& shown = *capture->variant(id);
            snapshot.variants.append({shown.id, shown.name, shown.visible, shown.position, {}});
        }
        snapshot.selectedIDs = capture->selectedIDs();
        return snapshot;
    }
};

}  // namespace korvane::test

#include "tests/support/sheets/plans/PlanSamples.h"

#include "workspace/WorkspaceStore.h"

namespace korvane::test {

void publishPlan(StoreHarness& harness, const PlanSession& session) {
    QList<SimVariant> photos;
    for (const CaptureVariant& variant : session.photos) {
        SimVariant photo;
        photo.id = variant.id;
        photo.name = variant.name;
        photo.visible = variant.visible;
        photo.position = static_cast<int>(variant.position);
        photo.parentImagePath = variant.imagePath.value_or(QString());
        photos.append(photo);
    }
    const CaptureSnapshot snapshot = snapshotOf(session);
    WorkspaceStore& store = harness.store();
    store.addText(session.names.join(QLatin1Char('\n')), true);
    harness.captureOne->openDocument(snapshot.documentID, snapshot.documentName,
                                     snapshot.collectionID, snapshot.collectionName, photos);
    store.prepareSelection();
    harness.executor->drain();
}

}  // namespace korvane::test

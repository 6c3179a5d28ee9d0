#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korvane::CaptureOneScripts {

// The texts of the scripts the bridge sends. Every value from outside (ids, names, the guard
// texts) goes in as a text literal; the guard texts are localised here, while the script is
// built, so that what Capture One raises is already in the interface language.

QString snapshot();
QString parentImage(const QString& documentID, const QString& collectionID,
                    const QStringList& variantIDs);
QString selection(const QString& documentID, const QString& collectionID,
                  const QStringList& requestedIDs, const QStringList& previousIDs,
                  const QStringList& variantIDs, const QList<int>& indices);
QString markRead(const QString& documentID, const QString& collectionID);
// `propertyWord` is "rating" or "color tag".
QString markWrite(const QString& documentID, const QString& collectionID, const QStringList& ids,
                  const QString& propertyWord, int from, int to);
QString batchCondition(const QStringList& ids, const QString& propertyWord, int from);

}  // namespace korvane::CaptureOneScripts

#include "editors/CaptureSnapshot.h"

#include "platform/UnicodeText.h"
#include "records/JsonCoding.h"
#include "records/Localization.h"

namespace korvane {

namespace {

// A path without its trailing slashes; the root stays itself.
QStringView withoutTrailingSlashes(QStringView path) {
    while (path.size() > 1 && path.endsWith(u'/')) {
        path.chop(1);
    }
    return path;
}

// The last component of a path, or an empty text when the path names no file or folder
// (an empty path, the root).
QString lastComponent(QStringView path) {
    path = withoutTrailingSlashes(path);
    if (path == u"/") {
        return {};
    }
    return path.mid(path.lastIndexOf(u'/') + 1).toString();
}

// The path of the folder that holds the last component; empty when the path has no folder part.
QStringView parentPath(QStringView path) {
    path = withoutTrailingSlashes(path);
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QStringView() : path.first(slash);
}

bool optionalTextEquals(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a.has_value() || textEquals(*a, *b);
}

bool textListEquals(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!textEquals(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

QString CaptureVariant::variantDetail() const {
    QStringList parts;
    if (imagePath.has_value()) {
        const QString folder = lastComponent(parentPath(*imagePath));
        const QString file = lastComponent(*imagePath);
        if (!folder.isEmpty()) {
            parts.append(folder);
        }
        if (!file.isEmpty()) {
            parts.append(file);
        }
    }
    parts.append(localized("バリアント {0}", position));
    return parts.join(QStringLiteral(" / "));
}

CaptureVariant CaptureVariant::fromJson(const QJsonObject& object) {
    CaptureVariant variant;
    variant.id = json::requiredString(object, "id");
    variant.name = json::requiredString(object, "name");
    variant.visible = json::requiredBool(object, "visible");
    variant.position = json::requiredInteger(object, "position");
    variant.imagePath = json::optionalString(object, "imagePath");
    return variant;
}

QJsonObject CaptureVariant::toJson() const {
    QJsonObject object{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("visible"), visible},
                       {QStringLiteral("position"), json::integerValue(position)}};
    json::insertOptional(object, "imagePath", imagePath);
    return object;
}

bool CaptureVariant::operator==(const CaptureVariant& other) const {
    return textEquals(id, other.id) && textEquals(name, other.name) && visible == other.visible &&
           position == other.position && optionalTextEquals(imagePath, other.imagePath);
}

CaptureSnapshot CaptureSnapshot::fromJson(const QJsonObject& object) {
    CaptureSnapshot snapshot;
    snapshot.version = json::requiredString(object, "version");
    snapshot.documentID = json::requiredString(object, "documentID");
    snapshot.documentName = json::requiredString(object, "documentName");
    snapshot.collectionID = json::requiredString(object, "collectionID");
    snapshot.collectionName = json::requiredString(object, "collectionName");
    snapshot.variants = json::requiredRecordList<CaptureVariant>(object, "variants");
    snapshot.selectedIDs = json::requiredStringList(object, "selectedIDs");
    return snapshot;
}

QJsonObject CaptureSnapshot::toJson() const {
    return QJsonObject{{QStringLiteral("version"), version},
                       {QStringLiteral("documentID"), documentID},
                       {QStringLiteral("documentName"), documentName},
                       {QStringLiteral("collectionID"), collectionID},
                       {QStringLiteral("collectionName"), collectionName},
                       {QStringLiteral("variants"), json::recordArray(variants)},
                       {QStringLiteral("selectedIDs"), json::stringArray(selectedIDs)}};
}

bool CaptureSnapshot::operator==(const CaptureSnapshot& other) const {
    return textEquals(version, other.version) && textEquals(documentID, other.documentID) &&
           textEquals(documentName, other.documentName) &&
           textEquals(collectionID, other.collectionID) &&
           textEquals(collectionName, other.collectionName) && variants == other.variants &&
           textListEquals(selectedIDs, other.selectedIDs);
}

}  // namespace korvane

#include "records/RawReference.h"

#include "records/JsonCoding.h"
#include "records/RecordEquality.h"

namespace korvane {

ReferenceFile ReferenceFile::fromJson(const QJsonObject& object) {
    return ReferenceFile{
        .name = json::requiredString(object, "name"),
        .relativePath = json::requiredString(object, "relativePath"),
    };
}

QJsonObject ReferenceFile::toJson() const {
    return QJsonObject{{"name", name}, {"relativePath", relativePath}};
}

bool ReferenceFile::operator==(const ReferenceFile& other) const {
    using records::sameValue;
    return sameValue(name, other.name) && sameValue(relativePath, other.relativePath);
}

RawReference RawReference::fromJson(const QJsonObject& object) {
    return RawReference{
        .folderName = json::requiredString(object, "folderName"),
        .checkedAt = json::requiredDate(object, "checkedAt"),
        .files = json::requiredRecordList<ReferenceFile>(object, "files"),
    };
}

QJsonObject RawReference::toJson() const {
    return QJsonObject{
        {"folderName", folderName},
        {"checkedAt", json::dateValue(checkedAt)},
        {"files", json::recordArray(files)},
    };
}

bool RawReference::operator==(const RawReference& other) const {
    using records::sameValue;
    return sameValue(folderName, other.folderName) && sameValue(checkedAt, other.checkedAt) &&
           sameValue(files, other.files);
}

}  // namespace korvane

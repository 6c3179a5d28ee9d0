#include "records/TextRecord.h"

#include "records/JsonCoding.h"
#include "records/RecordEquality.h"

namespace korvane {

TextRecord TextRecord::fromJson(const QJsonObject& object) {
    return TextRecord{
        .text = json::requiredString(object, "text"),
        .page = json::requiredInteger(object, "page"),
        .ocr = json::requiredBool(object, "ocr"),
        .authoritative = json::requiredBool(object, "authoritative"),
        .confidence = json::optionalFloat(object, "confidence"),
    };
}

QJsonObject TextRecord::toJson() const {
    QJsonObject object{
        {"text", text},
        {"page", json::integerValue(page)},
        {"ocr", ocr},
        {"authoritative", authoritative},
    };
    json::insertOptional(object, "confidence", confidence, json::floatValue);
    return object;
}

bool TextRecord::operator==(const TextRecord& other) const {
    using records::sameValue;
    return sameValue(text, other.text) && sameValue(page, other.page) &&
           sameValue(ocr, other.ocr) && sameValue(authoritative, other.authoritative) &&
           sameValue(confidence, other.confidence);
}

}  // namespace korvane

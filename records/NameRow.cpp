#include "records/NameRow.h"

#include "records/RecordEquality.h"

namespace korvane {

bool NameRow::operator==(const NameRow& other) const {
    using records::sameValue;
    return sameValue(id, other.id) && sameValue(name, other.name) &&
           sameValue(entryIDs, other.entryIDs) && sameValue(sourceIDs, other.sourceIDs) &&
           sameValue(needsReview, other.needsReview);
}

}  // namespace korvane

#include "store/ExactListEquality.h"

#include <bit>
#include <cstdint>

namespace korvane {

namespace {

// Every field of every record inside a list is compared here; a field left out would let a
// changed list keep the bytes it was written with before.

bool same(const QString& a, const QString& b) {
    return a.isSharedWith(b) || a == b;
}

bool same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Values whose own equality already means the same written form: a date is written as its UTC
// moment in whole seconds, so equal moments in any zone read and write alike.
bool same(const QUuid& a, const QUuid& b) {
    return a == b;
}
bool same(const QDateTime& a, const QDateTime& b) {
    return a == b;
}
bool same(bool a, bool b) {
    return a == b;
}
bool same(qint64 a, qint64 b) {
    return a == b;
}
bool same(NameProfile a, NameProfile b) {
    return a == b;
}
bool same(ReturnFormat a, ReturnFormat b) {
    return a == b;
}

bool same(const NamingRule& a, const NamingRule& b);
bool same(const NameEntry& a, const NameEntry& b);
bool same(const TextRecord& a, const TextRecord& b);
bool same(const SelectionSource& a, const SelectionSource& b);
bool same(const ListHistory& a, const ListHistory& b);
bool same(const ReferenceFile& a, const ReferenceFile& b);
bool same(const RawReference& a, const RawReference& b);

template <typename T>
bool same(const std::optional<T>& a, const std::optional<T>& b) {
    return a.has_value() == b.has_value() && (!a.has_value() || same(*a, *b));
}

template <typename T>
bool same(const QList<T>& a, const QList<T>& b) {
    if (a.isSharedWith(b)) {
        return true;
    }
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype index = 0; index < a.size(); ++index) {
        if (!same(a.at(index), b.at(index))) {
            return false;
        }
    }
    return true;
}

bool same(const NamingRule& a, const NamingRule& b) {
    return same(a.profile, b.profile) && same(a.templates, b.templates) &&
           same(a.caseSensitive, b.caseSensitive);
}

bool same(const NameEntry& a, const NameEntry& b) {
    return same(a.id, b.id) && same(a.name, b.name) && same(a.original, b.original) &&
           same(a.sourceID, b.sourceID) && same(a.needsReview, b.needsReview) &&
           same(a.excluded, b.excluded) && same(a.page, b.page) && same(a.confidence, b.confidence);
}

bool same(const TextRecord& a, const TextRecord& b) {
    return same(a.text, b.text) && same(a.page, b.page) && same(a.ocr, b.ocr) &&
           same(a.authoritative, b.authoritative) && same(a.confidence, b.confidence);
}

bool same(const SelectionSource& a, const SelectionSource& b) {
    return same(a.id, b.id) && same(a.label, b.label) && same(a.kind, b.kind) &&
           same(a.originalText, b.originalText) && same(a.storedFile, b.storedFile) &&
           same(a.records, b.records) && same(a.notices, b.notices) &&
           same(a.importedAt, b.importedAt);
}

bool same(const ListHistory& a, const ListHistory& b) {
    return same(a.id, b.id) && same(a.at, b.at) && same(a.kind, b.kind) && same(a.names, b.names) &&
           same(a.documentName, b.documentName) && same(a.collectionName, b.collectionName) &&
           same(a.captureVersion, b.captureVersion) && same(a.note, b.note);
}

bool same(const ReferenceFile& a, const ReferenceFile& b) {
    return same(a.name, b.name) && same(a.relativePath, b.relativePath);
}

bool same(const RawReference& a, const RawReference& b) {
    return same(a.folderName, b.folderName) && same(a.checkedAt, b.checkedAt) &&
           same(a.files, b.files);
}

}  // namespace

bool exactlyEqual(const PhotoList& a, const PhotoList& b) {
    // The large arrays come last, so a list that differs in a small field is told at once.
    return same(a.id, b.id) && same(a.title, b.title) && same(a.clientID, b.clientID) &&
           same(a.clientName, b.clientName) && same(a.rule, b.rule) &&
           same(a.returnFormat, b.returnFormat) && same(a.createdAt, b.createdAt) &&
           same(a.updatedAt, b.updatedAt) && same(a.lastOpenedAt, b.lastOpenedAt) &&
           same(a.archived, b.archived) && same(a.legacyID, b.legacyID) &&
           same(a.reference, b.reference) && same(a.history, b.history) &&
           same(a.sources, b.sources) && same(a.entries, b.entries);
}

}  // namespace korvane

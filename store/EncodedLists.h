#pragma once

#include <utility>

#include <QByteArray>
#include <QHash>
#include <QUuid>

#include "store/Database.h"

namespace korvane {

// The store's JSON form of a database, made from the encoded bytes of each list, which are kept
// from one save to the next: a list exactly equal to one encoded before is not encoded again.
// The bytes are those that encoding the whole database at once gives.
//
// Only lists of databases that passed validation are kept, so a list found here is known to
// pass the checks of a single list too.
class EncodedLists {
public:
    // The encoded database, which must have passed validation; afterwards exactly its lists
    // are kept. Throws JsonEncodingError as the encoder does, keeping what was kept before.
    QByteArray encode(const Database& database);

    // True when the list is exactly equal to one kept here.
    bool holds(const PhotoList& list) const;

    // Offers the memory of bytes no longer needed for the next document to be joined in.
    void recycle(QByteArray bytes) { m_spare = std::move(bytes); }

private:
    struct Kept {
        PhotoList list;
        // Where the list's bytes stand in the document last made: indented two levels, without
        // the separator that follows them.
        qsizetype offset = 0;
        qsizetype length = 0;
    };

    void forget();

    QHash<QUuid, Kept> m_kept;
    // The document last made, shared with `lastSaved` once it is written, so the kept bytes
    // cost no memory of their own.
    QByteArray m_document;
    // The document before that one, whose memory the next is joined in once nothing else holds
    // it: a fresh block of that size would cost a page fault for every page of it.
    QByteArray m_spare;
};

}  // namespace korvane

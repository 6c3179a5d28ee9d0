#include "store/EncodedLists.h"

#include <cstring>
#include <exception>
#include <utility>

#include <QList>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include "records/JsonCoding.h"
#include "store/ExactListEquality.h"

namespace korvane {

namespace {

// The encoder indents every level by four spaces and writes no raw line feed inside a string,
// so a list encoded alone becomes its form inside "lists" (two levels down) by indenting each
// of its lines by eight spaces, and its final line feed gives way to the array's separator.
constexpr qsizetype listIndent = 8;
// The document's "lists" key, on a line of its own one level down; no other line looks so.
constexpr char listsOpening[] = "\n    \"lists\": [\n";
constexpr char listSeparator[] = ",\n";

QByteArray atListDepth(const QByteArray& alone) {
    const qsizetype length = alone.size() - 1;
    const qsizetype lines = alone.count('\n');
    QByteArray indented;
    indented.reserve(length + listIndent * lines);
    const char* data = alone.constData();
    for (qsizetype start = 0; start < length;) {
        const void* found = std::memchr(data + start, '\n', static_cast<size_t>(length - start));
        const qsizetype end =
            found != nullptr ? static_cast<const char*>(found) - data + 1 : length;
        indented.append(listIndent, ' ');
        indented.append(data + start, end - start);
        start = end;
    }
    return indented;
}

QByteArray encodedAlone(const PhotoList& list) {
    return atListDepth(json::encodeDocument(list.toJson()));
}

struct Pending {
    const PhotoList* list;
    qsizetype index;
    QByteArray encoded;
    std::exception_ptr failure;
};

// Its own threads, so that a save never waits behind the background work of the shared pool.
QThreadPool& encodingPool() {
    static QThreadPool pool;
    return pool;
}

// Lists are encoded side by side: after a load or a restore every list is new here, and each
// encodes on its own. The failure of the first list in order is the one thrown, as when they
// are encoded one after the other.
void encodeEach(QList<Pending>& pending) {
    if (pending.size() < 2) {
        for (Pending& next : pending) {
            next.encoded = encodedAlone(*next.list);
        }
        return;
    }
    QtConcurrent::blockingMap(&encodingPool(), pending, [](Pending& next) {
        try {
            next.encoded = encodedAlone(*next.list);
        } catch (...) {
            next.failure = std::current_exception();
        }
    });
    for (const Pending& next : pending) {
        if (next.failure) {
            std::rethrow_exception(next.failure);
        }
    }
}

}  // namespace

bool EncodedLists::holds(const PhotoList& list) const {
    const auto kept = m_kept.constFind(list.id);
    return kept != m_kept.constEnd() && exactlyEqual(kept->list, list);
}

void EncodedLists::forget() {
    m_kept.clear();
    m_document = QByteArray();
    m_spare = QByteArray();
}

QByteArray EncodedLists::encode(const Database& database) {
    Database shell = database;
    shell.lists.clear();
    const QByteArray frame = json::encodeDocument(shell.toJson());
    const qsizetype opening = frame.indexOf(listsOpening);
    if (opening < 0) {
        // Not the layout this join relies on: the whole document is encoded at once.
        forget();
        return json::encodeDocument(database.toJson());
    }
    const qsizetype insertAt = opening + qsizetype(sizeof listsOpening) - 1;

    // Each list's bytes: a piece of the document before, or newly encoded.
    struct Part {
        qsizetype offset = -1;
        QByteArray encoded;
    };
    QList<Part> parts;
    parts.reserve(database.lists.size());
    QList<qsizetype> lengths;
    lengths.reserve(database.lists.size());
    QList<Pending> pending;
    for (qsizetype index = 0; index < database.lists.size(); ++index) {
        const PhotoList& list = database.lists.at(index);
        const auto before = m_kept.constFind(list.id);
        if (before != m_kept.constEnd() && exactlyEqual(before->list, list)) {
            parts.append(Part{before->offset, {}});
            lengths.append(before->length);
        } else {
            parts.append(Part{});
            lengths.append(0);
            pending.append(Pending{&list, index, {}, {}});
        }
    }
    encodeEach(pending);
    for (Pending& done : pending) {
        lengths[done.index] = done.encoded.size();
        parts[done.index].encoded = std::move(done.encoded);
    }
    qsizetype size = frame.size();
    for (const qsizetype length : lengths) {
        size += length;
    }
    if (!parts.isEmpty()) {
        size += (parts.size() - 1) * qsizetype(sizeof listSeparator - 1) + 1;
    }

    QByteArray document = std::move(m_spare);
    m_spare = QByteArray();
    if (!document.isDetached() || document.capacity() < size) {
        document = QByteArray();
    }
    document.resize(0);
    document.reserve(size);
    document.append(frame.constData(), insertAt);
    QHash<QUuid, Kept> kept;
    kept.reserve(database.lists.size());
    for (qsizetype index = 0; index < parts.size(); ++index) {
        if (index > 0) {
            document.append(listSeparator);
        }
        const Part& part = parts.at(index);
        const qsizetype offset = document.size();
        if (part.offset >= 0) {
            document.append(m_document.constData() + part.offset, lengths.at(index));
        } else {
            document.append(part.encoded);
        }
        kept.insert(database.lists.at(index).id,
                    Kept{database.lists.at(index), offset, lengths.at(index)});
    }
    if (!parts.isEmpty()) {
        document.append('\n');
    }
    document.append(frame.constData() + insertAt, frame.size() - insertAt);
    m_kept = std::move(kept);
    m_spare = std::exchange(m_document, document);
    return document;
}

}  // namespace korvane

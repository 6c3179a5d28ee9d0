#include "tests/support/capture_one/SimulatedCaptureOne.h"

#include <gtest/gtest.h>

namespace korvane::test {

namespace {

constexpr int undefinedError = -2700;
constexpr int noSuchObject = -1728;

ScriptValue textList(const QStringList& texts) {
    QList<ScriptValue> items;
    for (const QString& text : texts) {
        items.append(ScriptValue::text(text));
    }
    return ScriptValue::list(items);
}

ScriptValue integerList(const QList<int>& numbers) {
    QList<ScriptValue> items;
    for (int number : numbers) {
        items.append(ScriptValue::longInteger(number));
    }
    return ScriptValue::list(items);
}

}  // namespace

SimulatedCaptureOne::SimulatedCaptureOne()
    : m_locator(std::make_shared<ScriptedApplicationLocator>()) {
    m_locator->running.insert(identifier);
    m_locator->installed.insert(
        identifier, {QStringLiteral("/Applications/Capture One.app"), QStringLiteral("16.4.2")});
}

bool SimulatedCaptureOne::isRunning() const {
    return m_locator->running.contains(identifier);
}

void SimulatedCaptureOne::setRunning(bool running) {
    if (running) {
        m_locator->running.insert(identifier);
    } else {
        m_locator->running.remove(identifier);
    }
}

SimDocument& SimulatedCaptureOne::openDocument(const QString& id, const QString& name,
                                               const QString& collectionID,
                                               const QString& collectionName,
                                               const QList<SimVariant>& variants) {
    SimDocument document{id, name, variants, {}, 0};
    SimCollection all{collectionID, collectionName, {}};
    for (const SimVariant& variant : variants) {
        all.variantIDs.append(variant.id);
    }
    document.collections.append(all);
    documents.append(document);
    currentDocument = static_cast<int>(documents.size() - 1);
    return documents.last();
}

SimDocument* SimulatedCaptureOne::document() {
    if (currentDocument < 0 || currentDocument >= documents.size()) {
        return nullptr;
    }
    return &documents[currentDocument];
}

SimCollection* SimulatedCaptureOne::collection() {
    SimDocument* current = document();
    if (!current || current->currentCollection < 0 ||
        current->currentCollection >= current->collections.size()) {
        return nullptr;
    }
    return &current->collections[current->currentCollection];
}

SimVariant* SimulatedCaptureOne::variant(const QString& id) {
    SimDocument* current = document();
    if (!current) {
        return nullptr;
    }
    for (SimVariant& candidate : current->variants) {
        if (candidate.id == id) {
            return &candidate;
        }
    }
    return nullptr;
}

QStringList SimulatedCaptureOne::shownIDs() {
    SimCollection* current = collection();
    return current ? current->variantIDs : QStringList();
}

QStringList SimulatedCaptureOne::selectedIDs() {
    QStringList ids;
    for (const QString& id : shownIDs()) {
        if (const SimVariant* shown = variant(id); shown && shown->selected) {
            ids.append(id);
        }
    }
    return ids;
}

std::pair<int, int> SimulatedCaptureOne::marks(const QString& id) {
    const SimVariant* found = variant(id);
    EXPECT_NE(found, nullptr) << id.toStdString();
    return found ? std::pair{found->rating, found->colorTag} : std::pair{-1, -1};
}

void SimulatedCaptureOne::setMarks(const QString& id, int rating, int colorTag) {
    SimVariant* found = variant(id);
    ASSERT_NE(found, nullptr) << id.toStdString();
    found->rating = rating;
    found->colorTag = colorTag;
}

void SimulatedCaptureOne::at(const QString& kind, int occurrence, const QString& point,
                             Action action) {
    m_arrangements.append({kind, occurrence, point, std::move(action), std::nullopt});
}

void SimulatedCaptureOne::failAt(const QString& kind, int occurrence, const QString& point,
                                 std::optional<int> number, std::optional<QString> message) {
    m_arrangements.append({kind, occurrence, point, {}, Raised{number, std::move(message)}});
}

void SimulatedCaptureOne::quitAt(const QString& kind, int occurrence, const QString& point) {
    at(kind, occurrence, point, [](SimulatedCaptureOne& capture) { capture.setRunning(false); });
}

void SimulatedCaptureOne::alterAnswer(const QString& kind, int occurrence,
                                      std::function<ScriptValue(const ScriptValue&)> alter) {
    m_alterations.append({kind, occurrence, std::move(alter)});
}

QStringList SimulatedCaptureOne::sentKinds() const {
    QStringList kinds;
    for (const Sent& script : sent) {
        kinds.append(script.kind);
    }
    return kinds;
}

bool SimulatedCaptureOne::applies(const QString& kind, int occurrence) const {
    return kind == m_kind && (occurrence == 0 || occurrence == m_occurrence);
}

void SimulatedCaptureOne::point(const QString& name) {
    for (const Arrangement& arrangement : m_arrangements) {
        if (arrangement.point != name || !applies(arrangement.kind, arrangement.occurrence)) {
            continue;
        }
        if (arrangement.action) {
            arrangement.action(*this);
        }
        if (arrangement.failure) {
            raise(arrangement.failure->number, arrangement.failure->message);
        }
    }
    // Every command after Capture One has gone fails the same way.
    if (!isRunning()) {
        raise(-600, QStringLiteral("Capture One got an error: Connection is invalid."));
    }
}

void SimulatedCaptureOne::raiseGuard(int line) {
    EXPECT_TRUE(m_captures.guards.contains(line)) << "no guard on line " << line;
    raise(undefinedError, m_captures.guards.value(line));
}

void SimulatedCaptureOne::raise(std::optional<int> number, std::optional<QString> message) {
    throw Raised{number, std::move(message)};
}

SimDocument& SimulatedCaptureOne::requireDocument() {
    SimDocument* current = document();
    if (!current || !collection()) {
        raise(noSuchObject,
              QStringLiteral("Capture One got an error: Can’t get current document."));
    }
    return *current;
}

void SimulatedCaptureOne::select(const QStringList& ids, bool selected) {
    for (const QString& id : ids) {
        SimVariant* target = variant(id);
        if (!target) {
            raise(noSuchObject,
                  QStringLiteral("Capture One got an error: Can’t get variant id \"%1\".").arg(id));
        }
        target->selected = selected;
    }
}

ScriptOutcome SimulatedCaptureOne::run(const QString& source) {
    const ScriptTemplate* matched = nullptr;
    std::optional<ScriptCaptures> captures;
    for (const ScriptTemplate& candidate : scriptTemplates()) {
        captures = candidate.match(source, nullptr);
        if (captures) {
            matched = &candidate;
            break;
        }
    }
    if (!matched) {
        const ScriptTemplate* closest = &scriptTemplates().front();
        for (const ScriptTemplate& candidate : scriptTemplates()) {
            if (candidate.matchingLines(source) > closest->matchingLines(source)) {
                closest = &candidate;
            }
        }
        QString diff;
        closest->match(source, &diff);
        ADD_FAILURE() << "the script differs from its template\n" << diff.toStdString();
        sent.append({QStringLiteral("unknown"), source, {}});
        return ScriptOutcome::failed(-2741, QStringLiteral("Expected end of line."));
    }
    m_kind = matched->name();
    m_occurrence = ++m_counts[m_kind];
    m_captures = *captures;
    sent.append({m_kind, source, m_captures});

    if (!scriptsCreatable) {
        return ScriptOutcome::notCreated();
    }
    if (!isRunning()) {
        ADD_FAILURE() << "a script was sent while Capture One was not running";
        return ScriptOutcome::failed(-600, QStringLiteral("Application isn’t running."));
    }
    if (!automationAllowed) {
        return ScriptOutcome::failed(
            -1743, QStringLiteral("Not authorized to send Apple events to Capture One."));
    }
    ScriptValue answer;
    try {
        point(QStringLiteral("start"));
        if (m_kind == u"snapshot") {
            answer = runSnapshot();
        } else if (m_kind == u"parent_image") {
            answer = runParentImage();
        } else if (m_kind == u"selection") {
            answer = runSelection();
        } else if (m_kind == u"mark_read") {
            answer = runMarkRead();
        } else {
            answer = runMarkWrite();
        }
    } catch (const Raised& raised) {
        return ScriptOutcome::failed(raised.number, raised.message);
    }
    for (const auto& [kind, occurrence, alter] : m_alterations) {
        if (applies(kind, occurrence)) {
            answer = alter(answer);
        }
    }
    return ScriptOutcome::completed(answer);
}

ScriptValue SimulatedCaptureOne::runSnapshot() {
    if (documents.isEmpty()) {
        EXPECT_TRUE(m_captures.guards.contains(3));
        raise(noSuchObject, m_captures.guards.value(3));
    }
    SimDocument& current = requireDocument();
    const SimCollection& shown = *collection();
    QStringList ids;
    QStringList names;
    QList<ScriptValue> visible;
    QList<int> positions;
    for (const QString& id : shown.variantIDs) {
        const SimVariant& item = *variant(id);
        ids.append(item.id);
        names.append(item.name);
        visible.append(ScriptValue::boolean(item.visible));
        positions.append(item.position);
    }
    return ScriptValue::list(
        {ScriptValue::text(version), ScriptValue::text(current.id), ScriptValue::text(current.name),
         ScriptValue::text(shown.id), ScriptValue::text(shown.name), textList(ids), textList(names),
         ScriptValue::list(visible), integerList(positions), textList(selectedIDs())});
}

ScriptValue SimulatedCaptureOne::runParentImage() {
    SimDocument& current = requireDocument();
    if (current.id != m_captures.texts.value(QStringLiteral("documentID"))) {
        raiseGuard(4);
    }
    if (collection()->id != m_captures.texts.value(QStringLiteral("collectionID"))) {
        raiseGuard(5);
    }
    QList<ScriptValue> paths;
    for (const QString& id : m_captures.lists.value(QStringLiteral("requestedIDs"))) {
        point(QStringLiteral("lookup"));
        if (!shownIDs().contains(id)) {
            raise(noSuchObject,
                  QStringLiteral("Capture One got an error: Can’t get variant 1 of document "
                                 "\"%1\" whose id = \"%2\".")
                      .arg(current.name, id));
        }
        const QString path = variant(id)->parentImagePath;
        paths.append(path.isEmpty() ? ScriptValue::missingValue() : ScriptValue::text(path));
    }
    return ScriptValue::list(paths);
}

ScriptValue SimulatedCaptureOne::runSelection() {
    const QString documentID = m_captures.texts.value(QStringLiteral("documentID"));
    const QString collectionID = m_captures.texts.value(QStringLiteral("collectionID"));
    const QStringList requestedIDs = m_captures.lists.value(QStringLiteral("requestedIDs"));
    const QStringList previousIDs = m_captures.lists.value(QStringLiteral("previousIDs"));
    const QList<int> indices = m_captures.indices.value(QStringLiteral("indices"));
    EXPECT_EQ(requestedIDs.size(), indices.size()) << "requested ids and indices differ in count";

    if (requireDocument().id != documentID) {
        raiseGuard(4);
    }
    if (collection()->id != collectionID) {
        raiseGuard(5);
    }
    const QStringList currentIDs = selectedIDs();
    if (currentIDs.size() != previousIDs.size()) {
        raiseGuard(9);
    }
    for (const QString& id : previousIDs) {
        if (!currentIDs.contains(id)) {
            raiseGuard(11);
        }
    }
    const QStringList allVariants = shownIDs();
    if (allVariants != m_captures.lists.value(QStringLiteral("variantIDs"))) {
        raiseGuard(16);
    }
    QList<bool> allVisible;
    for (const QString& id : allVariants) {
        allVisible.append(variant(id)->visible);
    }
    QStringList targets;
    for (int index : indices) {
        if (index < 1 || index > allVisible.size()) {
            raise(noSuchObject, QStringLiteral("Can’t get item %1 of {…}.").arg(index));
        }
        if (!allVisible.at(index - 1)) {
            raiseGuard(20);
        }
        targets.append(allVariants.at(index - 1));
    }
    point(QStringLiteral("afterGuards"));
    const QStringList previousVariants = selectedIDs();
    QStringList selectedNow;
    try {
        if (!previousVariants.isEmpty()) {
            point(QStringLiteral("deselect"));
            select(previousVariants, false);
        }
        point(QStringLiteral("select"));
        select(targets, true);
        point(QStringLiteral("afterSelect"));
        selectedNow = selectedIDs();
        if (selectedNow.size() != requestedIDs.size()) {
            raiseGuard(28);
        }
        for (const QString& id : requestedIDs) {
            if (!selectedNow.contains(id)) {
                raiseGuard(30);
            }
        }
    } catch (const Raised& first) {
        const int number = first.number.value_or(undefinedError);
        const QString message = first.message.value_or(QString());
        try {
            point(QStringLiteral("restore"));
            if (collection()->id != collectionID) {
                raiseGuard(34);
            }
            const QStringList partial = selectedIDs();
            if (!partial.isEmpty()) {
                point(QStringLiteral("restoreDeselect"));
                select(partial, false);
            }
            if (!previousVariants.isEmpty()) {
                point(QStringLiteral("restoreSelect"));
                select(previousVariants, true);
            }
            point(QStringLiteral("afterRestore"));
            const QStringList restoredIDs = selectedIDs();
            if (restoredIDs.size() != previousIDs.size()) {
                raiseGuard(39);
            }
            for (const QString& id : previousIDs) {
                if (!restoredIDs.contains(id)) {
                    raiseGuard(41);
                }
            }
        } catch (const Raised&) {
            raise(number, message + u'\r' + m_captures.guards.value(44));
        }
        raise(number, message + u'\r' + m_captures.guards.value(46));
    }
    point(QStringLiteral("activate"));
    activated = true;
    return textList(selectedNow);
}

ScriptValue SimulatedCaptureOne::runMarkRead() {
    const QString documentID = m_captures.texts.value(QStringLiteral("documentID"));
    const QString collectionID = m_captures.texts.value(QStringLiteral("collectionID"));
    if (requireDocument().id != documentID) {
        raiseGuard(4);
    }
    if (collection()->id != collectionID) {
        raiseGuard(5);
    }
    const QStringList allIDs = shownIDs();
    point(QStringLiteral("afterIDs"));
    QList<int> ratings;
    QList<int> colors;
    for (const QString& id : shownIDs()) {
        ratings.append(variant(id)->rating);
    }
    for (const QString& id : shownIDs()) {
        colors.append(variant(id)->colorTag);
    }
    point(QStringLiteral("afterRead"));
    if (shownIDs() != allIDs) {
        raiseGuard(9);
    }
    if (document()->id != documentID) {
        raiseGuard(10);
    }
    if (collection()->id != collectionID) {
        raiseGuard(11);
    }
    return ScriptValue::list({textList(allIDs), integerList(ratings), integerList(colors)});
}

ScriptValue SimulatedCaptureOne::runMarkWrite() {
    const QString documentID = m_captures.texts.value(QStringLiteral("documentID"));
    const QString collectionID = m_captures.texts.value(QStringLiteral("collectionID"));
    const QStringList expectedIDs = m_captures.lists.value(QStringLiteral("expectedIDs"));
    const BatchCondition condition = m_captures.conditions.value(QStringLiteral("condition"));
    const QString property = m_captures.texts.value(QStringLiteral("property"));
    const int to = m_captures.numbers.value(QStringLiteral("to"));
    EXPECT_EQ(property, condition.property) << "the write sets another mark than it tests";
    EXPECT_EQ(condition.ids, expectedIDs) << "the condition names other photos than the batch";
    const bool rating = property == u"rating";
    const auto satisfies = [&](const SimVariant& item) {
        return condition.ids.contains(item.id) &&
               (rating ? item.rating : item.colorTag) == condition.from;
    };

    if (requireDocument().id != documentID) {
        raiseGuard(4);
    }
    if (collection()->id != collectionID) {
        raiseGuard(5);
    }
    QStringList matchingIDs;
    for (const QString& id : shownIDs()) {
        if (satisfies(*variant(id))) {
            matchingIDs.append(id);
        }
    }
    if (matchingIDs.size() != expectedIDs.size()) {
        raiseGuard(8);
    }
    for (const QString& id : expectedIDs) {
        if (!matchingIDs.contains(id)) {
            raiseGuard(10);
        }
    }
    point(QStringLiteral("afterTest"));
    point(QStringLiteral("write"));
    for (const QString& id : shownIDs()) {
        SimVariant& item = *variant(id);
        if (satisfies(item)) {
            (rating ? item.rating : item.colorTag) = to;
        }
    }
    point(QStringLiteral("afterWrite"));
    if (document()->id != documentID) {
        raiseGuard(15);
    }
    if (collection()->id != collectionID) {
        raiseGuard(16);
    }
    return ScriptValue::longInteger(static_cast<int>(matchingIDs.size()));
}

}  // namespace korvane::test

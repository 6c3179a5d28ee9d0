#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/ScriptHost.h"
#include "tests/support/capture_one/ScriptTemplate.h"
#include "tests/support/platform/ScriptedApplicationLocator.h"

namespace korvane::test {

struct SimVariant {
    QString id;
    QString name;
    bool visible = true;
    int position = 0;
    QString parentImagePath;  // empty: the parent image has no path (missing value)
    int rating = 0;
    int colorTag = 0;
    bool selected = false;
    bool operator==(const SimVariant&) const = default;
};

// A folder or album of a document: which of its variants it shows, in its order.
struct SimCollection {
    QString id;
    QString name;
    QStringList variantIDs;
    bool operator==(const SimCollection&) const = default;
};

struct SimDocument {
    QString id;
    QString name;
    QList<SimVariant> variants;
    QList<SimCollection> collections;
    int currentCollection = 0;
    bool operator==(const SimDocument&) const = default;
};

// Capture One in memory. It accepts exactly the five scripts of the bridge, each checked line by
// line against its golden template (a deviation fails the test with the differing line), and
// runs a hand-written routine for each on the catalogue. Tests arrange failures at named points
// of a script ("start" for every script; see the routines for the others), change the catalogue
// there, or rewrite an answer.
class SimulatedCaptureOne final : public ScriptHost {
public:
    static inline const QString identifier = QStringLiteral("com.captureone.captureone16");

    SimulatedCaptureOne();

    // The application as the system sees it: running and installed version.
    std::shared_ptr<ScriptedApplicationLocator> locator() const { return m_locator; }
    bool isRunning() const;
    void setRunning(bool running);

    QString version = QStringLiteral("16.4.2.12");
    bool automationAllowed = true;
    bool scriptsCreatable = true;
    QList<SimDocument> documents;
    int currentDocument = 0;

    // One document with one collection showing all its variants, made current.
    SimDocument& openDocument(const QString& id, const QString& name, const QString& collectionID,
                              const QString& collectionName, const QList<SimVariant>& variants);
    SimDocument* document();
    SimCollection* collection();
    SimVariant* variant(const QString& id);
    // What the current collection shows, in its order.
    QStringList shownIDs();
    QStringList selectedIDs();
    // (rating, colour tag) of a variant of the current document.
    std::pair<int, int> marks(const QString& id);
    void setMarks(const QString& id, int rating, int colorTag);
    bool activated = false;

    // Arrangements, for the n-th script of a kind (1-based; 0 for every one of that kind).
    using Action = std::function<void(SimulatedCaptureOne&)>;
    void at(const QString& kind, int occurrence, const QString& point, Action action);
    void failAt(const QString& kind, int occurrence, const QString& point,
                std::optional<int> number, std::optional<QString> message);
    // Capture One quits there: that command fails with -600 and it is no longer running.
    void quitAt(const QString& kind, int occurrence, const QString& point);
    void alterAnswer(const QString& kind, int occurrence,
                     std::function<ScriptValue(const ScriptValue&)> alter);

    struct Sent {
        QString kind;
        QString source;
        ScriptCaptures captures;
    };
    QList<Sent> sent;
    QStringList sentKinds() const;

    ScriptOutcome run(const QString& source) override;

    // Used by the routines.
    struct Raised {
        std::optional<int> number;
        std::optional<QString> message;
    };
    void point(const QString& name);
    [[noreturn]] void raiseGuard(int line);
    [[noreturn]] void raise(std::optional<int> number, std::optional<QString> message);
    const ScriptCaptures& captures() const { return m_captures; }

private:
    struct Arrangement {
        QString kind;
        int occurrence;
        QString point;
        Action action;
        std::optional<Raised> failure;
    };
    std::shared_ptr<ScriptedApplicationLocator> m_locator;
    QList<Arrangement> m_arrangements;
    QList<std::tuple<QString, int, std::function<ScriptValue(const ScriptValue&)>>> m_alterations;
    QHash<QString, int> m_counts;
    QString m_kind;
    int m_occurrence = 0;
    ScriptCaptures m_captures;

    bool applies(const QString& kind, int occurrence) const;
    ScriptValue runSnapshot();
    ScriptValue runParentImage();
    ScriptValue runSelection();
    ScriptValue runMarkRead();
    ScriptValue runMarkWrite();
    SimDocument& requireDocument();
    void select(const QStringList& ids, bool selected);
};

}  // namespace korvane::test

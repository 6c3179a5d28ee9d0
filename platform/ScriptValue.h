#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace korvane {

// What a script answers, as the editor's scripting bridge hands it back: a typed tree, not text.
// The accessors coerce by one table (ScriptValue.cpp) that every producer shares, so the
// simulated editor and the parser of the macOS host cannot drift apart on, say, whether 3.0 is a
// rating.
class ScriptValue {
public:
    enum class Kind { absent, list, text, boolean, longInteger, real, missingValue };

    // Absent: the script returned nothing, or an index past the end of a list.
    ScriptValue() = default;

    static ScriptValue list(QList<ScriptValue> items);
    static ScriptValue text(QString value);
    static ScriptValue boolean(bool value);
    static ScriptValue longInteger(qint32 value);
    static ScriptValue real(double value);
    static ScriptValue missingValue();

    Kind kind() const { return m_kind; }
    bool isAbsent() const { return m_kind == Kind::absent; }

    // The item count of a list; 0 for anything else.
    int numberOfItems() const;
    // Counted from 1; absent outside 1...numberOfItems.
    ScriptValue item(int index) const;
    // The value coerced to text, when it has a text form.
    std::optional<QString> stringValue() const;
    bool booleanValue() const;
    qint32 int32Value() const;
    // The four-character type code of the descriptor ("long", "utxt", "list"...).
    QString descriptorType() const;

    // The raw contents, for producers and tests; the accessors above are what callers read.
    const QList<ScriptValue>& items() const { return m_items; }

    bool operator==(const ScriptValue& other) const;

private:
    Kind m_kind = Kind::absent;
    QList<ScriptValue> m_items;
    QString m_text;
    bool m_boolean = false;
    qint32 m_integer = 0;
    double m_real = 0;
};

}  // namespace korvane

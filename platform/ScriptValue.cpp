#include "platform/ScriptValue.h"

#include <array>
#include <cmath>

#include <QLocale>

namespace korvane {

namespace {

// The coercions, written once. The bridge of the real platform coerces an item to text for
// texts and numbers only, and to a 32-bit integer only from a "long"; everything else has no
// value of that kind.
struct Coercion {
    ScriptValue::Kind kind;
    const char* descriptorType;
    bool hasItems;
    enum class Text { none, itself, decimalInteger, decimalReal } text;
    bool boolean;
    bool integer;
};

using Kind = ScriptValue::Kind;
using Text = Coercion::Text;

constexpr std::array<Coercion, 7> coercions{{
    // kind              type    items  stringValue          booleanValue  int32Value
    {Kind::absent, "null", false, Text::none, false, false},
    {Kind::list, "list", true, Text::none, false, false},
    {Kind::text, "utxt", false, Text::itself, false, false},
    {Kind::boolean, "bool", false, Text::none, true, false},
    {Kind::longInteger, "long", false, Text::decimalInteger, false, true},
    {Kind::real, "doub", false, Text::decimalReal, false, false},
    // The platform hands missing value over as a type descriptor holding the class 'msng'.
    {Kind::missingValue, "type", false, Text::none, false, false},
}};

const Coercion& coercionOf(Kind kind) {
    for (const Coercion& coercion : coercions) {
        if (coercion.kind == kind) {
            return coercion;
        }
    }
    return coercions.front();
}

}  // namespace

ScriptValue ScriptValue::list(QList<ScriptValue> items) {
    ScriptValue value;
    value.m_kind = Kind::list;
    value.m_items = std::move(items);
    return value;
}

ScriptValue ScriptValue::text(QString text) {
    ScriptValue value;
    value.m_kind = Kind::text;
    value.m_text = std::move(text);
    return value;
}

ScriptValue ScriptValue::boolean(bool flag) {
    ScriptValue value;
    value.m_kind = Kind::boolean;
    value.m_boolean = flag;
    return value;
}

ScriptValue ScriptValue::longInteger(qint32 number) {
    ScriptValue value;
    value.m_kind = Kind::longInteger;
    value.m_integer = number;
    return value;
}

ScriptValue ScriptValue::real(double number) {
    ScriptValue value;
    value.m_kind = Kind::real;
    value.m_real = number;
    return value;
}

ScriptValue ScriptValue::missingValue() {
    ScriptValue value;
    value.m_kind = Kind::missingValue;
    return value;
}

int ScriptValue::numberOfItems() const {
    return coercionOf(m_kind).hasItems ? static_cast<int>(m_items.size()) : 0;
}

ScriptValue ScriptValue::item(int index) const {
    if (index < 1 || index > numberOfItems()) {
        return {};
    }
    return m_items.at(index - 1);
}

std::optional<QString> ScriptValue::stringValue() const {
    switch (coercionOf(m_kind).text) {
        case Text::none:
            return std::nullopt;
        case Text::itself:
            return m_text;
        case Text::decimalInteger:
            return QString::number(m_integer);
        case Text::decimalReal:
            return QString::number(m_real, 'g', QLocale::FloatingPointShortest);
    }
    return std::nullopt;
}

bool ScriptValue::booleanValue() const {
    return coercionOf(m_kind).boolean && m_boolean;
}

qint32 ScriptValue::int32Value() const {
    return coercionOf(m_kind).integer ? m_integer : 0;
}

QString ScriptValue::descriptorType() const {
    return QString::fromLatin1(coercionOf(m_kind).descriptorType);
}

bool ScriptValue::operator==(const ScriptValue& other) const {
    if (m_kind != other.m_kind) {
        return false;
    }
    switch (m_kind) {
        case Kind::absent:
        case Kind::missingValue:
            return true;
        case Kind::list:
            return m_items == other.m_items;
        case Kind::text:
            return m_text == other.m_text;
        case Kind::boolean:
            return m_boolean == other.m_boolean;
        case Kind::longInteger:
            return m_integer == other.m_integer;
        case Kind::real:
            return m_real == other.m_real || (std::isnan(m_real) && std::isnan(other.m_real));
    }
    return false;
}

}  // namespace korvane

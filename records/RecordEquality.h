#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "platform/UnicodeText.h"

// Field equality of stored records: texts are equal when canonically equivalent (their NFC
// forms match), so a name typed with a combining accent equals the precomposed one; every other
// value compares exactly, floats by numeric value (NaN equals nothing).
namespace korvane::records {

inline bool sameValue(const QString& a, const QString& b) {
    return textEquals(a, b);
}

// Declared together so that each overload sees the others, whatever the nesting.
template <typename T>
bool sameValue(const T& a, const T& b);
template <typename T>
bool sameValue(const std::optional<T>& a, const std::optional<T>& b);
template <typename T>
bool sameValue(const QList<T>& a, const QList<T>& b);

template <typename T>
bool sameValue(const T& a, const T& b) {
    return a == b;
}

template <typename T>
bool sameValue(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a.has_value() || sameValue(*a, *b);
}

template <typename T>
bool sameValue(const QList<T>& a, const QList<T>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameValue(a.at(i), b.at(i))) {
            return false;
        }
    }
    return true;
}

}  // namespace korvane::records

#pragma once

#include <qpdf/QPDFObjectHandle.hh>

namespace korvane {

// Whether a pattern resource is a tiling pattern, whose cell is content of its own that a
// renderer draws again for every paint with it; shadings and anything else draw none.
inline bool isTilingPattern(QPDFObjectHandle pattern) {
    if (!pattern.isStream()) {
        return false;
    }
    QPDFObjectHandle type = pattern.getDict().getKey("/PatternType");
    return type.isInteger() && type.getIntValue() == 1;
}

}  // namespace korvane

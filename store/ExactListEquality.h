#pragma once

#include "records/PhotoList.h"

namespace korvane {

// True when the two lists are written as the same bytes: every text equal code unit for code
// unit, every float bit for bit (so nothing rests on how the encoder writes -0), every other
// value by its own equality. Stricter than `PhotoList::operator==`, which takes canonically
// equivalent texts (a name in decomposed and in composed form) for equal although they are
// written differently. Data the two share (Qt's implicit sharing) is equal without being
// looked at.
bool exactlyEqual(const PhotoList& a, const PhotoList& b);

}  // namespace korvane

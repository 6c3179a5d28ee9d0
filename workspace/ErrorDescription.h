#pragma once

#include <exception>

#include <QString>

namespace korvane {

// The text a user is shown for a failure caught at the store's boundary: the message of an
// AppFailure, the description of a platform or coding error, unchanged.
QString errorDescription(std::exception_ptr failure);

}  // namespace korvane

#include "records/AppFailure.h"

namespace korvane {

AppFailure::AppFailure(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}

}  // namespace korvane

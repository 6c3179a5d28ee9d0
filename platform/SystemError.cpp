#include "platform/SystemError.h"

#include <cstring>

namespace korvane {

namespace {

QString describe(int errorNumber, const QString& context) {
    const QString text = systemErrorDescription(errorNumber);
    return context.isEmpty() ? text : context + QStringLiteral(": ") + text;
}

}  // namespace

SystemError::SystemError(int errorNumber, const QString& context)
    : SystemError(errorNumber, describe(errorNumber, context), 0) {}

SystemError::SystemError(int errorNumber, QString description, int)
    : std::runtime_error(description.toStdString()),
      m_errorNumber(errorNumber),
      m_description(std::move(description)) {}

QString systemErrorDescription(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

}  // namespace korvane

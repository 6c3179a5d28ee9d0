#pragma once

#include <stdexcept>

#include <QString>

namespace korvane {

// A failure of a system call that is passed on to the user as the system describes it, where a
// caller has no message of its own for it (a read error in the middle of a file, say).
class SystemError : public std::runtime_error {
public:
    // The description is the system's text for the error number, after `context` and ": " when
    // a context (a file name, usually) is given.
    explicit SystemError(int errorNumber, const QString& context = {});

    int errorNumber() const { return m_errorNumber; }
    const QString& description() const { return m_description; }

private:
    SystemError(int errorNumber, QString description, int);
    int m_errorNumber;
    QString m_description;
};

// The system's text for an error number.
QString systemErrorDescription(int errorNumber);

}  // namespace korvane

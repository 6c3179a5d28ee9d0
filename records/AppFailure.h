#pragma once

#include <exception>
#include <string>

#include <QString>

namespace korvane {

// The one failure meant for the user. Its text is complete and already localised when it is
// made (passed through `localized` by the thrower) and is shown unchanged wherever it appears.
// A failure reporting another error carries that error's description inside its one text.
class AppFailure : public std::exception {
public:
    explicit AppFailure(QString message);

    const QString& message() const { return m_message; }
    const QString& errorDescription() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

}  // namespace korvane

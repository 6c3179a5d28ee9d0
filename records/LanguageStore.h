#pragma once

#include <memory>

#include <QObject>

#include "platform/Preferences.h"
#include "records/Localization.h"

namespace korvane {

// The interface-language choice the views observe. Main thread only.
class LanguageStore : public QObject {
    Q_OBJECT
public:
    explicit LanguageStore(std::shared_ptr<Preferences> defaults, QObject* parent = nullptr);

    AppLanguage choice() const { return m_choice; }
    // Stores and persists on every assignment, also an unchanged one, so the user defaults that
    // `translate` reads already hold the value when the views redraw.
    void setChoice(AppLanguage choice);
    void persistChoice();

Q_SIGNALS:
    void choiceChanged(AppLanguage choice);

private:
    AppLanguage m_choice = AppLanguage::system;
    std::shared_ptr<Preferences> m_defaults;
};

}  // namespace korvane

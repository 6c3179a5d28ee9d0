#include "records/LanguageStore.h"

namespace korvane {

LanguageStore::LanguageStore(std::shared_ptr<Preferences> defaults, QObject* parent)
    : QObject(parent), m_defaults(std::move(defaults)) {
    m_choice = appLanguageFromStored(m_defaults->value(QString::fromLatin1(interfaceLanguageKey)));
}

void LanguageStore::setChoice(AppLanguage choice) {
    m_choice = choice;
    persistChoice();
    Q_EMIT choiceChanged(m_choice);
}

void LanguageStore::persistChoice() {
    m_defaults->setValue(QString::fromLatin1(interfaceLanguageKey), textValue(m_choice));
}

}  // namespace korvane

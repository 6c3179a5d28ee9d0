#pragma once

#include <functional>

#include <QObject>
#include <QString>

namespace korvane {

class LanguageStore;

// Runs `retranslate` after every real change of the interface language, for as long as
// `context` lives. The store announces every assignment, also of the choice already made; those
// are passed over, so texts, the status line and window titles change only when the language
// does.
void whenLanguageChanges(LanguageStore& language, QObject* context,
                         std::function<void()> retranslate);

// A fixed or data text for an action or button, whose "&" would otherwise mark a mnemonic.
QString withoutMnemonic(const QString& text);

}  // namespace korvane

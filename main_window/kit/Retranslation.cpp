#include "main_window/kit/Retranslation.h"

#include <memory>

#include "records/LanguageStore.h"

namespace korvane {

void whenLanguageChanges(LanguageStore& language, QObject* context,
                         std::function<void()> retranslate) {
    auto shown = std::make_shared<AppLanguage>(language.choice());
    QObject::connect(&language, &LanguageStore::choiceChanged, context,
                     [shown, retranslate = std::move(retranslate)](AppLanguage choice) {
                         if (choice == *shown) {
                             return;
                         }
                         *shown = choice;
                         retranslate();
                     });
}

QString withoutMnemonic(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
    return escaped;
}

}  // namespace korvane

#include "app/DialogTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "records/LanguageStore.h"
#include "records/Localization.h"

namespace korvane {

DialogTranslation::DialogTranslation(LanguageStore& language, QObject* parent) : QObject(parent) {
    connect(&language, &LanguageStore::choiceChanged, this, &DialogTranslation::follow);
    follow();
}

DialogTranslation::~DialogTranslation() {
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
    }
}

void DialogTranslation::follow() {
    const QString code = resolvedLanguageCode(QLocale::system().uiLanguages(), storedLanguage());
    const QString wanted = code == QLatin1String("en") ? QString() : code;
    if (wanted == m_installedCode) {
        return;
    }
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    m_installedCode.clear();
    if (wanted.isEmpty()) {
        return;
    }
    auto translator = std::make_unique<QTranslator>();
    // Without the translation on the system the dialogs stay in Qt's English; nothing else
    // depends on it.
    if (translator->load(QStringLiteral("qtbase_") + wanted,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        m_translator = std::move(translator);
        m_installedCode = wanted;
    }
}

}  // namespace korvane

#pragma once

#include <memory>

#include <QObject>
#include <QString>

class QTranslator;

namespace korvane {

class LanguageStore;

// The file dialogs are Qt's own, and Qt words their fixed parts ("Look in", "Open", "Cancel")
// in English unless its translation for the interface language is installed. This keeps that
// translation in step with the interface language.
class DialogTranslation : public QObject {
    Q_OBJECT

public:
    explicit DialogTranslation(LanguageStore& language, QObject* parent = nullptr);
    ~DialogTranslation() override;

    // The language code whose Qt translation is installed; empty for Qt's own English.
    QString installedCode() const { return m_installedCode; }

private:
    void follow();

    std::unique_ptr<QTranslator> m_translator;
    QString m_installedCode;
};

}  // namespace korvane

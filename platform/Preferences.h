#pragma once

#include <memory>

#include <QString>
#include <QVariant>

namespace korvane {

// The user-defaults store: a few small values under fixed keys. Implementations are safe to use
// from any thread, since the interface language is read while sources are imported.
class Preferences {
public:
    virtual ~Preferences() = default;
    // An invalid QVariant when the key is absent.
    virtual QVariant value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;
};

// Kept in memory only; for tests.
std::shared_ptr<Preferences> makeMemoryPreferences();

// QSettings of organisation "Pellum", application "Korvane".
std::shared_ptr<Preferences> makeSettingsPreferences();

// The process-wide user defaults. The application's are the settings; a test may put its own in
// place before anything reads them.
std::shared_ptr<Preferences> standardPreferences();
void setStandardPreferences(std::shared_ptr<Preferences> preferences);

}  // namespace korvane

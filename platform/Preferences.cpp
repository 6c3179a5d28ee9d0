#include "platform/Preferences.h"

#include <mutex>

#include <QHash>
#include <QSettings>

namespace korvane {

namespace {

class MemoryPreferences final : public Preferences {
public:
    QVariant value(const QString& key) const override {
        std::lock_guard lock(m_mutex);
        return m_values.value(key);
    }
    void setValue(const QString& key, const QVariant& value) override {
        std::lock_guard lock(m_mutex);
        m_values.insert(key, value);
    }
    void remove(const QString& key) override {
        std::lock_guard lock(m_mutex);
        m_values.remove(key);
    }

private:
    mutable std::mutex m_mutex;
    QHash<QString, QVariant> m_values;
};

class SettingsPreferences final : public Preferences {
public:
    SettingsPreferences() : m_settings(QStringLiteral("Pellum"), QStringLiteral("Korvane")) {}
    QVariant value(const QString& key) const override {
        std::lock_guard lock(m_mutex);
        return m_settings.value(key);
    }
    void setValue(const QString& key, const QVariant& value) override {
        std::lock_guard lock(m_mutex);
        m_settings.setValue(key, value);
        m_settings.sync();
    }
    void remove(const QString& key) override {
        std::lock_guard lock(m_mutex);
        m_settings.remove(key);
        m_settings.sync();
    }

private:
    mutable std::mutex m_mutex;
    QSettings m_settings;
};

std::mutex& standardMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Preferences>& standardSlot() {
    static std::shared_ptr<Preferences> slot;
    return slot;
}

}  // namespace

std::shared_ptr<Preferences> makeMemoryPreferences() {
    return std::make_shared<MemoryPreferences>();
}

std::shared_ptr<Preferences> makeSettingsPreferences() {
    return std::make_shared<SettingsPreferences>();
}

std::shared_ptr<Preferences> standardPreferences() {
    std::lock_guard lock(standardMutex());
    auto& slot = standardSlot();
    if (!slot) {
        slot = makeSettingsPreferences();
    }
    return slot;
}

void setStandardPreferences(std::shared_ptr<Preferences> preferences) {
    std::lock_guard lock(standardMutex());
    standardSlot() = std::move(preferences);
}

}  // namespace korvane

#include "app/QuitStops.h"

#include <QCoreApplication>

namespace korvane {

QuitStops::QuitStops(QObject* parent) : QObject(parent) {
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &QuitStops::stopAll);
}

void QuitStops::add(std::function<void()> stop) {
    m_stops.push_back(std::move(stop));
}

CancellationCheck QuitStops::quitRequested() const {
    return [quitting = m_quitting] { return quitting->load(); };
}

void QuitStops::stopAll() {
    if (m_quitting->exchange(true)) {
        return;
    }
    for (const std::function<void()>& stop : m_stops) {
        stop();
    }
}

}  // namespace korvane

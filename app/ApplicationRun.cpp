#include "app/ApplicationRun.h"

#include <memory>
#include <optional>

#include <QApplication>

#include "app/ApplicationStart.h"
#include "app/InstanceInUseMessage.h"
#include "app/QuitOnSignals.h"
#include "app/QuitStops.h"
#include "app/SingleInstance.h"
#include "store/StoreLocation.h"

namespace korvane {

int runApplication(const std::function<ApplicationServices(QuitStops&)>& makeServices,
                   const std::function<void(RunningApplication&)>& started) {
    QuitOnSignals quitOnSignals;
    QuitStops quitStops;

    // The lock and the socket come before the store, so a second start never opens the store
    // files that the first one writes.
    std::unique_ptr<SingleInstance> instance;
    if (const std::optional<QString> root = defaultStoreRoot()) {
        instance = std::make_unique<SingleInstance>(*root);
        if (instance->claim() == SingleInstance::Claim::heldElsewhere) {
            return instance->askHolderToRaise() ? 0 : reportInstanceInUse(quitOnSignals);
        }
    }

    const std::unique_ptr<RunningApplication> running =
        startApplication(std::nullopt, makeServices(quitStops));
    if (instance) {
        instance->setRaiseHandler([&running] { return running->bringWindowForward(); });
    }
    if (started) {
        started(*running);
    }
    QApplication::exec();
    return 0;
}

}  // namespace korvane

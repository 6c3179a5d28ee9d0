#include <memory>

#include <QApplication>

#include "app/ApplicationStart.h"
#include "app/InstanceInUseMessage.h"
#include "app/QuitOnSignals.h"
#include "app/SingleInstance.h"
#include "app/SystemServices.h"
#include "store/StoreLocation.h"

using namespace korvane;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QuitOnSignals quitOnSignals;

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
        startApplication(std::nullopt, makeSystemServices());
    if (instance) {
        instance->setRaiseHandler([&running] { return running->bringWindowForward(); });
    }
    QApplication::exec();
    return 0;
}

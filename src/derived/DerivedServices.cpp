/*
 * Gives the hub the addresses of the shared engine and min/max tracker, and on removal puts null
 * pointers in their place; neither object is told to reset when it is taken out.
 */
#include "derived/DerivedServices.h"

#include "derived/CombinedDataHandler.h"
#include "derived/MinMaxHandler.h"
#include "hub/NeighbourServices.h"
#include "hub/ParserNotifier.h"

namespace ulvar {

void installDerivedDataServices() {
    NeighbourServices::installDerivedData(&CombinedDataHandler::instance());
    ParserNotifier::instance().setListener(ParserNotifier::ListenerSlot::MinMaxHandler,
                                           &MinMaxHandler::instance());
}

void uninstallDerivedDataServices() {
    NeighbourServices::installDerivedData(nullptr);
    ParserNotifier::instance().setListener(ParserNotifier::ListenerSlot::MinMaxHandler, nullptr);
}

}  // namespace ulvar

#pragma once

#include "startup/DataSide.h"

#include <QString>

namespace ulvar {

class Clock;
class PlatformServices;

// The composition root of the running app: the only place that reaches the
// services' single instances and installs services into the parts that call
// them. app/main.cpp makes one for the run; the end-to-end tests make the same.
//
// Start-up order, shaped for the app shell that joins here: the persisted
// settings, units and wind correction load first (the data side), then the
// polar opens (the splash's "Doing some maths..." step), then the services of
// the layers above go in as their subsystems are built, and last the root
// names every service that is still missing.
class AppRoot {
  public:
    struct Options {
        // Replays the demo log from the start instead of waiting for the menu.
        bool demo = false;
        // A clock to run on instead of the system clock (a scripted,
        // offscreen run); installed for the root's lifetime.
        Clock* clock = nullptr;
    };

    explicit AppRoot(const Options& options);
    ~AppRoot();
    AppRoot(const AppRoot&) = delete;
    AppRoot& operator=(const AppRoot&) = delete;

    DataSide& data() { return *data_; }
    PlatformServices& platform();

    // Two lines on the data arriving, for the window until the shell shows the
    // data itself: the source and the records that are fresh, then a few readings.
    QString dataFlowLine() const;

  private:
    bool ownsClock_;
    std::unique_ptr<DataSide> data_;
};

}  // namespace ulvar

#pragma once

// The data road as the app wires it (the composition root) on the manual clock,
// fed through the source connection as a live source delivers its bytes.

#include "FreshProcess.h"
#include "ais/AisContainer.h"
#include "ais/AisInterpreter.h"
#include "base/Clock.h"
#include "base/SystemLogger.h"
#include "core/Settings.h"
#include "core/UnitKinds.h"
#include "nmea/NmeaPacketer.h"
#include "startup/AppRoot.h"
#include "support/AnnouncedKeys.h"
#include "support/TestSupport.h"

#include <QByteArrayView>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace ulvar::test {

// The process-wide state the data side reads is set back around each test;
// start() makes the app's root, listen() puts `announced` in the messages
// page's place of the hub (a test may put another listener there instead).
class AppRoadTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Every subscription ends before the hub it is held in.
        place.reset();
        root.reset();
    }

    void start(bool demo) { root = std::make_unique<AppRoot>(AppRoot::Options{demo, &clock}); }
    void listen() {
        place = data().liveData().listen(ParserNotifier::ListenerSlot::MessagesHandler, announced);
    }

    DataSide& data() { return root->data(); }
    const SailData& records() { return data().hub().sailData(); }
    // Bytes as the source connection receives them.
    void feed(std::string_view bytes) {
        data().link().handleSocketData(
            QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    void advance(std::int64_t ms) { clock.advance(ms); }

    TempFolders folders;
    ManualClock clock{1000};
    FreshProcess fresh;
    std::unique_ptr<AppRoot> root;
    AnnouncedKeys announced;
    Subscription place;
};

// A line as a source sends it.
inline std::string wire(const std::string& body, char start = '$') {
    unsigned char sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char hex[8];
    std::snprintf(hex, sizeof hex, "*%02X\r\n", sum);
    return start + body + hex;
}

}  // namespace ulvar::test

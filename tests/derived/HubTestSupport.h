/*
 * Provides the fixture that wires parsers, hub, calculators and min/max tracker together as one
 * road. A test hands over a sentence body, which gets its checksum, is parsed and enters the hub;
 * the engine publishes what it derives back into the same hub, and the recorder notes the
 * announcements. Time moves only through advance().
 */
#pragma once

#include "base/Clock.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"
#include "derived/CombinedDataHandler.h"
#include "derived/MinMaxHandler.h"
#include "hub/IParserListener.h"
#include "hub/LiveData.h"
#include "hub/ParserNotifier.h"
#include "hub/SailData.h"
#include "nmea/NmeaInterpreter.h"
#include "nmea/NmeaPacketer.h"
#include "support/AnnouncedKeys.h"
#include "support/TestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace ulvar::test {

using RecordingListener = AnnouncedKeys;

// The whole data road: interpreter -> hub -> engine with every calculator ->
// min/max tracker and a recording listener, on a manual clock.
class DataRoadTest : public ::testing::Test {
  protected:
    // The settings, wind correction, variation and packeter are shared by the whole process, so
    // they are reset before the road is built on them.
    void SetUp() override {
        UlvarLocalStore::resetForTests();
        WindCorrection::instance().resetForTests();
        Direction::resetVariationForTests();
        NmeaPacketer::reset();
        road_ = std::make_unique<Road>();
        hub().setListener(ParserNotifier::ListenerSlot::MessagesHandler, &recorder);
    }
    void TearDown() override {
        road_.reset();
        Direction::resetVariationForTests();
        UlvarLocalStore::resetForTests();
    }

    // Members are built in this order and destroyed in reverse: the subscription ends before the
    // tracker it serves, and the engine goes before the hub it publishes to.
    struct Road {
        HubServices services;
        ParserNotifier hub{services, Statuses::instance()};
        LiveData live{hub};
        CombinedDataHandler engine;
        MinMaxHandler minMax{live, UnitHandler::instance()};
        NmeaInterpreter parsers;
        Subscription minMaxPlace;
        Road() {
            services.derivedData = &engine;
            // Closes the loop from engine to hub. The lambda holds this Road's address, so a Road
            // must not be moved or copied.
            engine.setPublisher([this](RecordKey key, const std::shared_ptr<BaseSailData>& r) {
                hub.updateListeners(key, r);
            });
            minMaxPlace = live.listen(ParserNotifier::ListenerSlot::MinMaxHandler, minMax);
        }
    };

    ParserNotifier& hub() { return road_->hub; }
    const SailData& data() { return road_->hub.sailData(); }
    CombinedDataHandler& engine() { return road_->engine; }
    MinMaxHandler& minMax() { return road_->minMax; }

    // One framed sentence (without "$", with its checksum) through the parsers to the hub.
    void feed(std::string_view framed) {
        if (const auto pair = road_->parsers.processWithMessageCode(framed))
            hub().updateSailDatas(*pair);
    }
    // Sends one sentence, given without "$" and checksum, through the road.
    void sentence(const std::string& body) {
        // The NMEA checksum is the XOR of all characters between "$" and "*". One byte gives two
        // hex digits, so the buffer holds "*", the digits and the terminator.
        unsigned char sum = 0;
        for (char c : body) sum ^= static_cast<unsigned char>(c);
        char hex[4];
        std::snprintf(hex, sizeof hex, "*%02X", sum);
        feed(body + hex);
    }
    void advance(std::int64_t ms) { clock.advance(ms); }

    ScopedManualClock clock{100'000};
    TempFolders folders;
    // The hub keeps a plain pointer to the recorder, so it is declared before road_ and outlives
    // it.
    RecordingListener recorder;
    std::unique_ptr<Road> road_;
};

}  // namespace ulvar::test

#pragma once

#include "base/Clock.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitKinds.h"
#include "derived/CombinedDataHandler.h"
#include "derived/DerivedServices.h"
#include "derived/MinMaxHandler.h"
#include "hub/IParserListener.h"
#include "hub/NeighbourServices.h"
#include "nmea/NmeaInterpreter.h"
#include "nmea/NmeaPacketer.h"
#include "hub/ParserNotifier.h"
#include "hub/SailData.h"
#include "support/TestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ulvar::test {

// Logs the keys the hub announces as changed, in order.
class RecordingListener final : public IParserListener {
  public:
    void sailDataChanged(const QString& key) override {
        changed.append(key);
        if (onChanged) onChanged(key);
    }
    void sailDataInvalidated(const QString&) override {}
    void sailDataPreInvalidated(const QString&) override {}

    QStringList changed;
    std::function<void(const QString&)> onChanged;
};

// The whole data road: interpreter -> hub -> engine with every calculator ->
// min/max tracker and a recording listener, on a manual clock.
class DataRoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UlvarLocalStore::resetForTests();
        WindCorrection::instance().resetForTests();
        Direction::resetVariationForTests();
        NeighbourServices::resetForTests();
        ParserNotifier::resetForTests();
        NmeaInterpreter::resetRecords();
        NmeaPacketer::reset();
        CombinedDataHandler::instance().resetForTests();
        MinMaxHandler::instance().resetForTests();
        installDerivedDataServices();
        ParserNotifier::instance().setListener(ParserNotifier::ListenerSlot::MessagesHandler,
                                               &recorder);
    }
    void TearDown() override {
        ParserNotifier::instance().setListener(ParserNotifier::ListenerSlot::MessagesHandler,
                                               nullptr);
        uninstallDerivedDataServices();
        ParserNotifier::resetForTests();
        NeighbourServices::resetForTests();
        NmeaInterpreter::resetRecords();
        CombinedDataHandler::instance().resetForTests();
        MinMaxHandler::instance().resetForTests();
        Direction::resetVariationForTests();
        UlvarLocalStore::resetForTests();
    }

    // Sends one sentence, given without "$" and checksum, through the road.
    void sentence(const std::string& body) {
        unsigned char sum = 0;
        for (char c : body) sum ^= static_cast<unsigned char>(c);
        char hex[4];
        std::snprintf(hex, sizeof hex, "*%02X", sum);
        const std::string framed = body + hex;
        ParserNotifier::instance().updateSailDatas(NmeaInterpreter::processWithMessageCode(framed));
    }
    void advance(std::int64_t ms) { clock.advance(ms); }

    ScopedManualClock clock{100'000};
    TempFolders folders;
    RecordingListener recorder;
};

}  // namespace ulvar::test

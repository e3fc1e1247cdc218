#pragma once

#include "base/Clock.h"
#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "core/UnitKinds.h"
#include "derived/CombinedDataHandler.h"
#include "support/TestSupport.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace ulvar::test {

// Stands in for the data hub: stamps each record with the clock, keeps the
// latest one per key, runs the engine (which comes back here for every derived
// record, nested) and then logs the key, as the hub tells its listeners.
class FakeHub {
  public:
    explicit FakeHub(CombinedDataHandler& engine) : engine_(engine) {}
    void store(const QString& key, const std::shared_ptr<BaseSailData>& record) {
        const double now = static_cast<double>(Clock::now());
        record->setLastTimestamp(now);
        latest[key] = record;
        engine_.sailDataChanged(*recordKeyOf(key), *record, now);
        told.append(key);
        ++count[key];
    }

    template <class R>
    std::shared_ptr<R> latestAs(const QString& key) const {
        return std::dynamic_pointer_cast<R>(latest.value(key));
    }

    void clearLog() {
        told.clear();
        count.clear();
    }

    QHash<QString, std::shared_ptr<BaseSailData>> latest;
    QStringList told;
    QHash<QString, int> count;

  private:
    CombinedDataHandler& engine_;
};

// The engine with its standard calculators, publishing into a FakeHub, on a
// manual clock that starts well after 0 (a record stamped 0 never counts as
// arrived), with the local store in a temporary folder.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UlvarLocalStore::resetForTests();
        WindCorrection::instance().resetForTests();
        Direction::resetVariationForTests();
        engine_.setPublisher([this](RecordKey key, const std::shared_ptr<BaseSailData>& r) {
            hub.store(recordKeyName(key), r);
        });
    }
    void TearDown() override {
        WindCorrection::instance().resetForTests();
        Direction::resetVariationForTests();
        UlvarLocalStore::resetForTests();
    }

    CombinedDataHandler& engine() { return engine_; }

    // A sentence record arriving now.
    void deliver(const QString& key, const std::shared_ptr<BaseSailData>& record) {
        hub.store(key, record);
    }
    void advance(std::int64_t ms) { clock.advance(ms); }
    // How many times `key` was produced since the log was last cleared.
    int produced(const QString& key) const { return hub.count.value(key); }

    ScopedManualClock clock{100'000};
    TempFolders folders;
    CombinedDataHandler engine_;
    FakeHub hub{engine_};
};

// Small builders of sentence records as their parsers would fill them.
inline std::shared_ptr<Mwv> makeMwv(double angle, const OptionalText& ref, double speed) {
    auto r = std::make_shared<Mwv>();
    r->windAngle->setValue(angle);
    r->windDirectionRef = ref;
    r->windSpeed->setValue(speed);
    return r;
}

inline std::shared_ptr<Vwt> makeVwt(double angle, double speed) {
    auto r = std::make_shared<Vwt>();
    r->relativeWindAngleToVessel->setValue(angle);
    r->windSpeed->setValue(speed);
    return r;
}

inline std::shared_ptr<Vwr> makeVwr(double angle, double speed) {
    auto r = std::make_shared<Vwr>();
    r->windDirection->setValue(angle);
    r->windSpeed->setValue(speed);
    return r;
}

inline std::shared_ptr<Rmc> makeRmc(double lat, double lon, double sog, double cog) {
    auto r = std::make_shared<Rmc>();
    r->lat = lat;
    r->lon = lon;
    r->gpsSog->setValue(sog);
    r->gpsCog->setValue(cog);
    return r;
}

inline std::shared_ptr<Bwc> makeBwc(const QString& id, double bearing, double distance) {
    auto r = std::make_shared<Bwc>();
    r->waypointId = id;
    r->waypointBearing->setValue(bearing);
    r->waypointDistance->setValue(distance);
    return r;
}

inline std::shared_ptr<Vhw> makeVhw(double heading, double speed) {
    auto r = std::make_shared<Vhw>();
    r->waterHeading->setValue(heading);
    r->waterSpeed->setValue(speed);
    return r;
}

}  // namespace ulvar::test

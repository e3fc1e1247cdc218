#pragma once

// The polar instruments on the instrument rig: the shipped artwork, the rig's
// polar service with small polar files written on the spot, and the live data
// of a real hub whose records the tests store.

#include "InstrumentRig.h"
#include "core/DerivedRecords.h"
#include "core/SentenceRecords.h"
#include "core/Settings.h"
#include "gauges/PolarServices.h"
#include "hub/LiveData.h"
#include "hub/ParserNotifier.h"
#include "polar/PolarContainer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ulvar::test {

// Wind rows 6, 10 and 14 at four angles, mirrored by the table builder.
inline const char* const SMALL_POLAR =
    "twa,6,10,14\n"
    "40,4.0,5.2,5.8\n"
    "90,5.0,6.6,7.2\n"
    "135,4.2,6.0,7.0\n"
    "170,3.0,4.6,5.6\n";

class PolarRig {
  public:
    explicit PolarRig(bool loadArtwork = true) : rig(loadArtwork) {
        SpeedToUse::instance().resetForTests();
        Statuses::instance().resetForTests();
        rig.loaded.clock.advance(1000);  // a record stamped at 0 would count as never arrived
    }
    ~PolarRig() {
        SpeedToUse::instance().resetForTests();
        Statuses::instance().resetForTests();
    }

    PolarContainer& polar() { return rig.loaded.polar; }

    // Writes the polar file and opens it under `name` (remembered in the
    // rig's temporary storage).
    void open(const QString& csv, const QString& name = QStringLiteral("Test.csv"),
              const QString& fileName = QStringLiteral("test.csv")) {
        polar().openPolarFromFile(write(csv, fileName), false, name);
    }
    QString write(const QString& text, const QString& fileName) {
        const QString path = dir.filePath(fileName);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return path;
    }
    // Counts `count` samples of one cell in the measured cloud.
    void sample(double wind, double boatSpeed, double angle, int count = 1) {
        for (int i = 0; i < count; ++i)
            polar().dataContainer().addPolarData(PolarData(1, wind, boatSpeed, angle));
    }

    void storeWind(double knots, double angle) {
        auto r = std::make_shared<TrueWindC>();
        r->windSpeed->setValue(knots);
        r->windDirection->setValue(angle);
        hub.updateListeners(RecordKey::truewindc, r);
    }
    void storeStw(double knots) {
        auto r = std::make_shared<Vhw>();
        r->waterSpeed->setValue(knots);
        hub.updateListeners(RecordKey::vhw, r);
    }
    void storeSog(double knots) {
        auto r = std::make_shared<PositionAndSpeed>();
        r->sog->setValue(knots);
        hub.updateListeners(RecordKey::positionandspeed, r);
    }

    PolarInstrumentServices services() {
        return {&polar(), &SpeedToUse::instance(), nullptr, nullptr};
    }

    InstrumentRig rig;
    QTemporaryDir dir;
    HubServices hubServices;
    ParserNotifier hub{hubServices, Statuses::instance()};
    LiveData live{hub};
};

}  // namespace ulvar::test

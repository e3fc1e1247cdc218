/*
 * Feeds wind and boat speed records into a calculator that reads a polar table, and checks the
 * performance figures that come out. A test normally opens the demo polar, reports a boat speed,
 * then a true wind at a later data time, and reads the shared output once a call has returned a
 * result. Null from such a call means nothing new was computed, while -1, 0 and 9999 inside a
 * result mark single figures that could not be given. The chosen kind of boat speed is
 * process-wide state, so it is reset around each test.
 */
#include "polar/PerformanceCalculator.h"

#include "base/AppPaths.h"
#include "core/SentenceRecords.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "polar/PolarContainer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace ulvar;

namespace {

// Pi divided by 180, since std::cos takes radians and the polar angles are in degrees.
constexpr double DEG = 0.017453292519943295;

class PerformanceCalculatorTest : public ::testing::Test {
  protected:
    // The fixture's members are already constructed when this runs, so the calculator refers to
    // the same SpeedToUse instance that is reset here.
    void SetUp() override {
        UlvarLocalStore::resetForTests();
        SpeedToUse::instance().resetForTests();
    }
    void TearDown() override {
        SpeedToUse::instance().resetForTests();
        UlvarLocalStore::resetForTests();
    }

    void openDemoPolar() {
        polar.openPolarFromFile(QStringLiteral(ULVAR_SOURCE_DATA_DIR "/configs/demo_polar.csv"),
                                true);
        ASSERT_TRUE(table().hasPolarForWind(4));
    }
    const PolarTable& table() const { return polar.polarTableFromFile(); }
    double cell(int w, int a) const {
        return table().getValueForWSpeedAndDirection(w, a)->cardinalHardCalculated;
    }

    // The record objects are reused between calls, so a value stays set until the next call for
    // that record. The result is null when the calculator has nothing new to give.
    std::shared_ptr<BaseSailData> windAt(double time, double tws, double twa) {
        wind.windSpeed->setValue(tws);
        wind.windDirection->setValue(twa);
        return calc.dataChanged(RecordKey::truewindc, &wind, time);
    }
    std::shared_ptr<BaseSailData> waterAt(double time, double stw) {
        vhw.waterSpeed->setValue(stw);
        return calc.dataChanged(RecordKey::vhw, &vhw, time);
    }
    std::shared_ptr<BaseSailData> groundAt(double time, double sog) {
        position.sog->setValue(sog);
        return calc.dataChanged(RecordKey::positionandspeed, &position, time);
    }
    const Performance& out() const { return *calc.output(); }

    test::TempFolders folders;
    PolarContainer polar{SpeedToUse::instance(), nullptr};
    // Takes a reference to the container above. Members are initialised in declaration order, so
    // the container has to stay declared first.
    PerformanceCalculator calc{polar, SpeedToUse::instance()};
    TrueWindC wind;
    Vhw vhw;
    PositionAndSpeed position;
};

}  // namespace

TEST_F(PerformanceCalculatorTest, KeysAndNothingWithoutTrueWind) {
    EXPECT_EQ(calc.dataKey(), "performance");
    EXPECT_EQ(calc.listenerKeys(), (std::vector<RecordKey>{RecordKey::truewindc, RecordKey::vhw,
                                                           RecordKey::positionandspeed}));
    openDemoPolar();
    EXPECT_EQ(waterAt(100, 6), nullptr);
}

TEST_F(PerformanceCalculatorTest, DemoPolarAtAFilePoint) {
    openDemoPolar();
    // The water speed comes first, so the wind at time 200 finds both inputs. At 4 knots and 38
    // degrees the file itself says 6.05, hence exactly 100 percent.
    waterAt(100, 6.05);
    ASSERT_NE(windAt(200, 4.0, 38), nullptr);
    EXPECT_EQ(out().performance->getPureData(), 100);
    EXPECT_DOUBLE_EQ(out().polarSpeed->getPureData(), 6.05);
    EXPECT_EQ(out().beatAngle->getPureData(), 38);
    EXPECT_DOUBLE_EQ(out().beatVmg->getPureData(), 6.05 * std::cos(38 * DEG));
    EXPECT_EQ(out().runAngle->getPureData(), 178);
    // The cosine of 178 degrees is negative, so the speed made good downwind is compared as an
    // absolute value.
    EXPECT_DOUBLE_EQ(out().runVmg->getPureData(), std::fabs(cell(4, 178) * std::cos(178 * DEG)));
}

TEST_F(PerformanceCalculatorTest, OncePerDataTime) {
    openDemoPolar();
    ASSERT_NE(windAt(100, 8, 70), nullptr);
    // Time 100 has already produced a result, so a second record with that time gives none; time
    // 101 does again.
    EXPECT_EQ(waterAt(100, 6), nullptr);
    ASSERT_NE(waterAt(101, 6), nullptr);
    EXPECT_NE(out().performance->getPureData(), -1);
    calc.reset();
    EXPECT_EQ(waterAt(102, 6), nullptr);  // the true wind was forgotten
}

TEST_F(PerformanceCalculatorTest, BoatSpeedOfTheChosenKindOnly) {
    openDemoPolar();
    // Speed through water chosen, only ground speed known.
    groundAt(100, 6.2);
    ASSERT_NE(windAt(101, 11.6, 44.9), nullptr);
    EXPECT_EQ(out().performance->getPureData(), -1);
    // Without a boat speed the polar speed is that of one cell: 11.6 knots rounds to row 12, and
    // 44.9 degrees is cut to 44.
    EXPECT_DOUBLE_EQ(out().polarSpeed->getPureData(), cell(12, 44));
    EXPECT_NE(out().beatAngle->getPureData(), 9999);
    EXPECT_NE(out().runVmg->getPureData(), 9999);

    SpeedToUse::instance().setSelectedAndContainer(SpeedToUse::SOG);
    // The ground speed of time 100 is still remembered, so a new wind alone is enough after the
    // switch to SOG.
    ASSERT_NE(windAt(102, 11.6, 44.9), nullptr);
    // The percentage uses a polar speed interpolated by tenths of a knot: 11.6 lies six tenths of
    // the way from row 11 to row 12.
    const double polar = cell(11, 44) + (cell(12, 44) - cell(11, 44)) / 10 * 6;
    EXPECT_EQ(out().performance->getPureData(), std::floor(100 * 6.2 / polar + 0.5));
}

TEST_F(PerformanceCalculatorTest, PercentageRounding) {
    openDemoPolar();
    const double polar = cell(10, 70);
    double t = 1000;
    // Halves round up: 87.5 becomes 88 and 87.49 becomes 87. A boat faster than its polar is not
    // capped at 100.
    for (const auto& [ratio, expected] :
         {std::pair{0.875, 88.0}, {0.8749, 87.0}, {1.2, 120.0}, {0.5, 50.0}}) {
        // The time moves on before both calls, because a wind with the same time as the water
        // speed could be dropped as already handled.
        waterAt(t += 1, ratio * polar);
        ASSERT_NE(windAt(t += 1, 10, 70), nullptr);
        EXPECT_EQ(out().performance->getPureData(), expected) << ratio;
    }
}

TEST_F(PerformanceCalculatorTest, OutsideThePolar) {
    // No file read: an empty table.
    waterAt(100, 6);
    ASSERT_NE(windAt(101, 10, 45), nullptr);
    EXPECT_EQ(out().performance->getPureData(), -1);
    // A cell inside the grid without a value reads 0, whereas a wind or angle outside the grid
    // gives 9999 in the cases below.
    EXPECT_EQ(out().polarSpeed->getPureData(), 0);
    EXPECT_EQ(out().beatAngle->getPureData(), 9999);
    EXPECT_EQ(out().runVmg->getPureData(), 9999);

    openDemoPolar();
    struct Case {
        double tws, twa, polarSpeed;
    };
    const double beat10 = (*table().bestVmg()[10])[0].angle;
    double t = 200;
    // 29.5 knots rounds to 30, one past the last row, and 360 is one past the last angle, 359.
    for (const Case& c : {Case{29.5, 45, 9999}, Case{-3, 45, 9999}, Case{10, 360, 9999}}) {
        ASSERT_NE(windAt(t += 1, c.tws, c.twa), nullptr);
        EXPECT_EQ(out().performance->getPureData(), -1) << c.tws << "/" << c.twa;
        EXPECT_EQ(out().polarSpeed->getPureData(), c.polarSpeed) << c.tws << "/" << c.twa;
        // Only the angle is out of range at 10 knots: the wind row still has a polar.
        EXPECT_EQ(out().beatAngle->getPureData(), c.twa == 360 ? beat10 : 9999);
    }
    // A wind that holds no reading (a NaN, the missing marker) is no wind to look up.
    for (const Case& c : {Case{std::nan(""), 45, 0}, Case{9999, 45, 0}, Case{10, 9999, 0}})
        EXPECT_EQ(windAt(t += 1, c.tws, c.twa), nullptr) << c.tws << "/" << c.twa;
}

TEST(PerformanceBeatAndRun, EntriesFoldedToHalfACircle) {
    struct Case {
        PolarTable::BestVmgRow row;
        double beat, run;
    };
    // Angles past 180 fold to 360 minus the angle. In the second case 90 degrees does not count as
    // a run, so the run comes from 220, which folds to 140.
    const Case cases[] = {
        {{{{0, 42, 6}, {0, 138, 7}, {0, 222, 7}, {0, 318, 6}}}, 42, 138},
        // The best of quadrant 1 at exactly 90 degrees is upwind.
        {{{{0, 40, 6}, {0, 90, 6.5}, {0, 220, 7}, {0, 320, 6}}}, 40, 140},
    };
    for (const Case& c : cases) {
        const auto r = PerformanceCalculator::beatAndRun(c.row);
        EXPECT_EQ(r.beatAngle, c.beat);
        EXPECT_EQ(r.runAngle, c.run);
        // Both rows hold 6 knots at the beat angle and 7 at the run angle, so the expected speeds
        // can be fixed numbers here.
        EXPECT_DOUBLE_EQ(*r.beatVmg, std::fabs(6 * std::cos(c.beat * DEG)));
        EXPECT_DOUBLE_EQ(*r.runVmg, std::fabs(7 * std::cos(c.run * DEG)));
    }
}

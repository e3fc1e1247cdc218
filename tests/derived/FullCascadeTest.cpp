/*
 * Repeats two of the engine cascades with the performance calculator joined to the end of the
 * engine's lists, to pin down where its record is announced among the others.
 */
#include "HubTestSupport.h"

#include "polar/PerformanceCalculator.h"
#include "polar/PolarContainer.h"

namespace ulvar::test {
namespace {

// The cascades with every calculator of the system, the polar service's
// performance calculator last, and the default polar loaded.
class FullCascade : public DataRoadTest {
  protected:
    void SetUp() override {
        DataRoadTest::SetUp();
        polar = std::make_unique<PolarContainer>(SpeedToUse::instance(), nullptr);
        polar->load();
        // Needs the base SetUp first, which creates the engine. The calculator is built on a
        // reference to the polar container, which must therefore outlive it.
        engine().addListener(
            std::make_unique<PerformanceCalculator>(*polar, SpeedToUse::instance()));
    }
    void TearDown() override {
        // The base call destroys the engine together with the calculator; only then may the polar
        // container go.
        DataRoadTest::TearDown();
        polar.reset();
    }
    std::unique_ptr<PolarContainer> polar;
};

// As the last listener of truewindc, performance follows windsmoothtrue and still precedes
// truewindc itself.
TEST_F(FullCascade, MwvWithReferenceT) {
    sentence("GPRMC,095333,A,4614.087,N,00610.579,E,05.3,057,290614,01,E,A");
    advance(100);
    recorder.changed.clear();
    sentence("IIMWV,045.0,T,12.0,N,A");
    EXPECT_EQ(recorder.changed, (QStringList{"vmg", "vmgwind", "windsmoothtrue", "performance",
                                             "truewindc", "mwvt", "mwv"}));
}

TEST_F(FullCascade, RmcWithWindAndAWaypoint) {
    sentence("IIMWV,045.0,T,12.0,N,A");
    sentence("GPBWC,095333,4615.000,N,00612.000,E,060.0,T,059.0,M,2.5,N,MARK1,A");
    advance(100);
    recorder.changed.clear();
    sentence("GPRMC,095334,A,4614.100,N,00610.600,E,06.0,057,290614,01,E,A");
    // No "setanddrift": it needs five sample pairs.
    EXPECT_EQ(recorder.changed, (QStringList{"vmg", "vmgwind", "eta", "vmgwaypoint", "offcourse",
                                             "performance", "positionandspeed", "rmc"}));
}

}  // namespace
}  // namespace ulvar::test

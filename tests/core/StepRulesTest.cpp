/*
 * Checks the path from a rule text to the step it gives, and the configuration file that can
 * replace the built-in texts. A text such as ">=5:3" is parsed into a ThresholdContainer, which
 * answers a value with a step, and Threshold keeps one set of rules for each of three levels.
 * SysConfig reads configs/sys.xml into a tree that is searched by dotted paths, and the units ask
 * it for their rule texts before using their own. The tree is loaded once and then kept for the
 * process, so a test that changes the file has to reset SysConfig before the change can show.
 */
#include "base/AppPaths.h"
#include "core/StepRules.h"
#include "core/SystemConfig.h"
#include "base/SystemLogger.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace ulvar;

namespace {

// One row of the table: a rule text, a value to look up and the step expected for it.
struct LookupCase {
    const char* rules;
    double value;
    double step;
};

class StepLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(StepLookup, GivesTheStepOfTheNearestApplicableRule) {
    const LookupCase& c = GetParam();
    ThresholdContainer container;
    container.parseThresholdStrings(QString::fromUtf8(c.rules));
    // Rule text and value are added to the message because the generated test names do not tell
    // which row failed.
    EXPECT_DOUBLE_EQ(container.getThreshold(c.value), c.step) << c.rules << " @ " << c.value;
}

const double NaN = std::numeric_limits<double>::quiet_NaN();

// A step of 0.5 is also the answer when no rule applies, so in the rows about dropped rules it
// means that nothing was left to match. With "<=" rules the smallest limit not below the value
// wins: 3 passes over the limit 2 and stops at 10. Limits are whole numbers from 0 up to
// 4294967295, the largest unsigned 32-bit value; one more and the rule is dropped.
INSTANTIATE_TEST_SUITE_P(
    Rules, StepLookup,
    ::testing::Values(
        // A staircase of "<=" with a ">" above it.
        LookupCase{"<=2:0.2 ; <=10:0.5 ; <=20:1 ; <=40:5  ; >40:10", 1.5, 0.2},
        LookupCase{"<=2:0.2 ; <=10:0.5 ; <=20:1 ; <=40:5  ; >40:10", 2, 0.2},
        LookupCase{"<=2:0.2 ; <=10:0.5 ; <=20:1 ; <=40:5  ; >40:10", 3, 0.5},
        LookupCase{"<=2:0.2 ; <=10:0.5 ; <=20:1 ; <=40:5  ; >40:10", 40, 5},
        LookupCase{"<=2:0.2 ; <=10:0.5 ; <=20:1 ; <=40:5  ; >40:10", 41, 10},
        LookupCase{">=90:20;<90:15", 90, 20}, LookupCase{">=90:20;<90:15", 89.9, 15},
        LookupCase{"<20:3;<40:6;>=40:10", 19, 3}, LookupCase{"<20:3;<40:6;>=40:10", 20, 6},
        LookupCase{"<20:3;<40:6;>=40:10", 40, 10},
        // Two ">" rules: the largest limit passed wins; the limit itself is not passed.
        LookupCase{">10:2;>5:1", 5, 0.5}, LookupCase{">10:2;>5:1", 7, 1},
        LookupCase{">10:2;>5:1", 12, 2},
        // ">=" is consulted before "<=", whatever the order in the text.
        LookupCase{"<=10:1;>=0:2", 5, 2}, LookupCase{"<=10:1;>=0:2", -1, 1},
        LookupCase{">=0:0.5", -3, 0.5},
        // White space anywhere, even inside an operator, a limit or a step.
        LookupCase{"<=5:1    ; >5:2", 5, 1}, LookupCase{"< = 1 0 : 0 . 7", 10, 0.7},
        LookupCase{"\t>=\n5:3", 6, 3},
        // Rules that do not fit the grammar are dropped, the rest stay.
        LookupCase{"<=2.5:1", 1, 0.5}, LookupCase{">=-5:1", 1, 0.5}, LookupCase{"==5:1", 5, 0.5},
        LookupCase{"=5:1", 5, 0.5}, LookupCase{"<>5:1", 5, 0.5}, LookupCase{">=5x:1", 6, 0.5},
        LookupCase{"a>=5:1", 6, 0.5}, LookupCase{">=5", 6, 0.5}, LookupCase{">=5:", 6, 0.5},
        LookupCase{">=5:abc", 6, 0.5}, LookupCase{">=:1", 6, 0.5}, LookupCase{";;>=5:3;", 6, 3},
        LookupCase{"==5:1;>=5:3", 6, 3}, LookupCase{">=5:3:99", 6, 3},
        LookupCase{">=5:+1.5", 6, 1.5},
        // Steps that would stall or flood an alarm are dropped.
        LookupCase{">=0:0", 1, 0.5}, LookupCase{">=0:-1", 1, 0.5}, LookupCase{">=0:inf", 1, 0.5},
        LookupCase{">=0:nan", 1, 0.5},
        // A limit that does not fit is refused, never wrapped round.
        LookupCase{">=4294967296:7", 1, 0.5}, LookupCase{">=4294967295:7", 4294967295.0, 7},
        LookupCase{">=99999999999999999999:7", 1, 0.5},
        // Of two rules with one operator and one limit the first holds.
        LookupCase{">=5:1;>=5:2", 6, 1},
        // Empty text and values that are no number.
        LookupCase{"", 3, 0.5}, LookupCase{">=0:1", NaN, 0.5}));

TEST(StepRules, EmptyParseReplacesEarlierRules) {
    ThresholdContainer c;
    c.parseThresholdStrings(">=0:3");
    EXPECT_DOUBLE_EQ(c.getThreshold(1), 3);
    // Parsing starts afresh and does not add to the rules already held, so an empty text clears
    // them.
    c.parseThresholdStrings(QString());
    EXPECT_TRUE(c.empty());
    EXPECT_DOUBLE_EQ(c.getThreshold(1), 0.5);
}

TEST(StepRules, RulesAreOrderedByLimit) {
    ThresholdContainer c;
    c.parseThresholdStrings("<=40:5;<=2:0.2;<=10:0.5");
    // The size is asserted first so that the indexing below stays within the list. The text gives
    // 40, 2, 10 and the list must read 2, 10, 40.
    ASSERT_EQ(c.lessOrEqual().size(), 3u);
    EXPECT_EQ(c.lessOrEqual()[0].limit, 2u);
    EXPECT_EQ(c.lessOrEqual()[2].limit, 40u);
}

TEST(StepRules, ThresholdPicksTheSetByLevel) {
    Threshold t;
    // The texts are given in the order high, medium, low, with a different step in each so that a
    // mix-up would show.
    t.setThresholdString(ThresholdString(">=0:3", ">=0:2", ">=0:1"));
    t.parseThresholdStrings();
    EXPECT_DOUBLE_EQ(t.getThreshold(5, Threshold::HIGH), 3);
    EXPECT_DOUBLE_EQ(t.getThreshold(5, Threshold::MEDIUM), 2);
    EXPECT_DOUBLE_EQ(t.getThreshold(5, Threshold::LOW), 1);
    // 3 is none of the three levels, so it finds no rules and gets the fallback step.
    EXPECT_DOUBLE_EQ(t.getThreshold(5, 3), 0.5);
    EXPECT_EQ(ThresholdString("a"), ThresholdString("a", "", ""));
}

// ---------------------------------------------------------------- SysConfig

class SysConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The configuration loads only once, so without this reset a tree read by an earlier test
        // would still be answering.
        SysConfig::resetForTests();
        resetUnitStepRulesForTests();
        UnitHandler::instance().resetForTests();
        SystemLogger::setSink([](const QString&) {});
    }
    void TearDown() override {
        SysConfig::resetForTests();
        resetUnitStepRulesForTests();
        UnitHandler::instance().resetForTests();
        // An empty path leads back to the shipped app folder. The temporary one is deleted with
        // the fixture and must not stay in use.
        AppPaths::setAppFolder(QString());
        SystemLogger::setSink({});
    }
    // An app folder whose configs/sys.xml holds `xml`.
    void useSysXml(const QByteArray& xml) {
        // A failed assertion in here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(QDir(app.path()).mkpath("configs"));
        QFile f(QDir(app.path()).filePath("configs/sys.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
        // Closing writes out the buffered bytes, so the file is complete before SysConfig can read
        // it.
        f.close();
        AppPaths::setAppFolder(app.path());
    }
    QTemporaryDir app;
};

// A sample of rule paths, built from quantity, unit and level.
const char* const RULE_KEYS[] = {
    "alarmThresholds.angle.degree.high",      "alarmThresholds.depth.meter.high",
    "alarmThresholds.depth.feet.medium",      "alarmThresholds.windSpeed.bf.low",
    "alarmThresholds.temperature.kelvin.low", "alarmThresholds.distance.m.high"};

TEST_F(SysConfigTest, ShippedFileConfiguresNoRule) {
    AppPaths::setAppFolder(QString());  // the shipped app folder
    ASSERT_TRUE(QFile::exists(AppPaths::appFile("configs/sys.xml")));
    for (const char* key : RULE_KEYS) EXPECT_TRUE(SysConfig::isNull(key)) << key;
    // The section itself is there although it holds no rule.
    EXPECT_FALSE(SysConfig::isNull("alarmThresholds.*"));
    // Without a key getString() reads the current item, which the last isNull() call selected. An
    // element that exists but has no text of its own gives an empty string.
    EXPECT_EQ(SysConfig::getString(), "");
    EXPECT_EQ(SysConfig::getString("alarmSpeeches"), "");
    EXPECT_FALSE(SysConfig::isNull("*"));
}

TEST_F(SysConfigTest, NoFileOrAnotherRootGivesNoTree) {
    AppPaths::setAppFolder(app.path());
    EXPECT_TRUE(SysConfig::isNull("*"));
    // With no tree behind it the current item reads as the text "null", which differs from the
    // empty string of an element without text.
    EXPECT_EQ(SysConfig::getString(), "null");
    // A missing file counts as loaded too, so it is not looked for again at every query.
    EXPECT_TRUE(SysConfig::isLoaded());

    // Needed before the new file can count, as the failed load above is remembered as well.
    SysConfig::resetForTests();
    useSysXml("<settings><alarmThresholds>x</alarmThresholds></settings>");
    EXPECT_TRUE(SysConfig::isNull("alarmThresholds"));

    SysConfig::resetForTests();
    useSysXml("<config><alarmThresholds><a>1</a></alarmThresholds>");  // not well-formed
    EXPECT_TRUE(SysConfig::isNull("alarmThresholds.a"));
}

TEST_F(SysConfigTest, LoadsOnceAndNeverAgain) {
    useSysXml("<config><a>1</a></config>");
    EXPECT_EQ(SysConfig::getString("a"), "1");
    useSysXml("<config><a>2</a></config>");
    // The second file is in place, but the tree from the first query keeps answering.
    EXPECT_EQ(SysConfig::getString("a"), "1");
}

TEST_F(SysConfigTest, TreeTextsListsAndPaths) {
    useSysXml(R"(<?xml version="1.0"?>
<config>
  <a>  padded text  </a>
  <b><!-- only a comment --></b>
  <c><![CDATA[<=2:0.2]]> tail</c>
  <r>one</r><r>two</r><r><x>3</x></r>
  <m><n><o>deep</o></n></m>
</config>)");
    EXPECT_EQ(SysConfig::getString("a"), "padded text");
    // An element holding nothing but a comment still exists, with an empty text.
    EXPECT_FALSE(SysConfig::isNull("b"));
    EXPECT_EQ(SysConfig::getString(), "");
    // The CDATA section and the plain text after it are joined into one string.
    EXPECT_EQ(SysConfig::getString("c"), "<=2:0.2 tail");
    // Repeated elements form a list counted from 0, so r.1 is the second one.
    EXPECT_EQ(SysConfig::getString("r.1"), "two");
    EXPECT_EQ(SysConfig::getString("r.2.x"), "3");
    // Asking for the whole list joins the texts with commas. The third entry has only a child and
    // no text of its own, hence the comma at the end.
    EXPECT_EQ(SysConfig::getString("r"), "one,two,");
    EXPECT_TRUE(SysConfig::isNull("r.3"));
    EXPECT_EQ(SysConfig::getString("m.n.o"), "deep");
    // A star ends the path at the element reached so far, and whatever follows it is ignored, as
    // the line with "a.*.ignored" shows.
    EXPECT_EQ(SysConfig::getString("m.n.*"), "");
    EXPECT_EQ(SysConfig::getString("a.*.ignored"), "padded text");
    EXPECT_TRUE(SysConfig::isNull("a.deeper"));
    EXPECT_TRUE(SysConfig::isNull("m.missing"));
    // getString(key) leaves the current item alone.
    ASSERT_FALSE(SysConfig::isNull("a"));
    SysConfig::getString("m.n.o");
    EXPECT_EQ(SysConfig::getString(), "padded text");
}

// A configured rule text replaces the built-in one for its unit and level only;
// an empty one leaves that level without rules.
TEST_F(SysConfigTest, ConfiguredRulesOverrideTheBuiltInTexts) {
    useSysXml(R"(<config><alarmThresholds>
  <depth><meter>
    <high><![CDATA[<=5:0.1;>5:2]]></high>
    <low></low>
  </meter></depth>
  <distance><m><high>&gt;=0:7</high></m></distance>
</alarmThresholds></config>)");
    Depth depth;
    const ThresholdString t = depth.getThreshold();
    EXPECT_EQ(t.high, "<=5:0.1;>5:2");
    // The file says nothing about the medium level, so the built-in text stays.
    EXPECT_EQ(t.medium, "<20:3;<40:6;>=40:10");
    EXPECT_EQ(t.low, "");

    Threshold threshold;
    threshold.setThresholdString(t);
    threshold.parseThresholdStrings();
    EXPECT_DOUBLE_EQ(threshold.getThreshold(3, Threshold::HIGH), 0.1);
    // The empty low text leaves that level without rules, so 30 gets the fallback of 0.5.
    EXPECT_DOUBLE_EQ(threshold.getThreshold(30, Threshold::LOW), 0.5);

    // Distance in metres and SmallDistance in metres share the key, and the
    // medium level follows the high text.
    UnitHandler::instance().setDistance(Distance::METER);
    EXPECT_EQ(Distance().getThreshold(), ThresholdString(">=0:7", ">=0:7", ">=5:1"));
    EXPECT_EQ(SmallDistance().getThreshold(), ThresholdString(">=0:7", ">=0:7", ">=5:1"));

    // Other units keep their built-in texts.
    UnitHandler::instance().setDepth(Depth::FEET);
    EXPECT_EQ(depth.getThreshold().high, "<=6:0.5;<=30:1;<=60:3;<=120:15;>120:30");
}

}  // namespace

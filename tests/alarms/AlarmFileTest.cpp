// The alarm definitions file: the shipped definitions merged with the user's
// saved copy, duplicates refused, the export's form and its round trip, and
// when and how the saved copy is written.

#include "AlarmTestSupport.h"

#include "alarms/LimitAlarm.h"
#include "base/AppPaths.h"
#include "core/UnitHandler.h"
#include "core/UnitKinds.h"

#include <QDir>
#include <QFile>

#include <random>

namespace ulvar::test {
namespace {

using AlarmFileTest = AlarmTest;

// Text left out of children is missing from the saved element, which is how the tests below probe
// a partly written copy.
QString savedUuid3(const QString& children) {
    return "<LimitAlarm><uuid>uuid3</uuid>" + children + "</LimitAlarm>\n";
}

// Every limit alarm's "uuid=alert/info".
QStringList limits(const AlarmHandler& registry) {
    // The list follows the registry's order, so comparing two of them also notices a changed
    // order. Limits are printed with six significant digits, so tiny floating point differences do
    // not count.
    QStringList out;
    for (const QString& id : registry.orderedAlarms()) {
        const Alarm& a = *registry.alarm(id);
        if (a.isKindOf(AlarmKind::Limit))
            out << QStringLiteral("%1=%2/%3")
                       .arg(a.xmlID())
                       .arg(a.actualAlertLimit())
                       .arg(a.actualInfoLimit());
    }
    return out;
}

TEST_F(AlarmFileTest, TheSavedLimitsLevelAndSwitchComeBackAndTheRestStaysAsShipped) {
    // Each saved child differs from the shipped value, so every expectation below tells which of
    // the two files won.
    start({}, definitions(savedUuid3(
                  "<listenerKey>mtw_temperature</listenerKey><type>high</type>"
                  "<initAlertLimit>5</initAlertLimit><initInfoLimit>8</initInfoLimit>"
                  "<textLabel>Mine</textLabel><severity>info</severity><sliderStep>7</sliderStep>"
                  "<enabled>true</enabled><thresholdLevel>low</thresholdLevel>")));
    Alarm& shallow = byUuid("uuid3");
    EXPECT_TRUE(shallow.enabled());
    EXPECT_EQ(shallow.actualAlertLimit(), 5);
    EXPECT_EQ(shallow.actualInfoLimit(), 8);
    // Levels are compared by index: "low" is 0 and "high" is 2.
    EXPECT_EQ(shallow.actualThresholdLevel(), 0u);
    EXPECT_EQ(shallow.textLabel(), u"Shallow water");
    EXPECT_EQ(shallow.alarmSeverity(), Alarm::SEVERITY_CRITICAL);
    EXPECT_EQ(shallow.steps(), 1);
    EXPECT_EQ(shallow.alarmType(), LimitAlarm::LOW);
    // The saved key was mtw_temperature. The uuid alone pairs the saved element with the shipped
    // one, and neither its key nor its type is taken over.
    EXPECT_EQ(shallow.listenerKey()->name(), ListenerKeys::WATER_DEPTH);
    // A switch that comes from the saved copy has to reach the counter of active alarms as well.
    EXPECT_EQ(alarms().activeAlarmCounter(), 1);
    // Without a saved counterpart everything is as shipped.
    EXPECT_FALSE(byUuid("uuid5").enabled());
    EXPECT_EQ(byUuid("uuid5").actualAlertLimit(), 16);
}

TEST_F(AlarmFileTest, ALimitMissingFromTheSavedElementReadsAsZero) {
    start({}, definitions(savedUuid3("<initAlertLimit>5</initAlertLimit><enabled>true</enabled>")));
    // Info 0 is lifted to the alert limit; the level was not saved and is
    // missing, so it stays at high.
    EXPECT_EQ(byUuid("uuid3").actualAlertLimit(), 5);
    // This is a low alarm, where the info limit may not lie below the alert limit.
    EXPECT_EQ(byUuid("uuid3").actualInfoLimit(), 5);
    EXPECT_EQ(byUuid("uuid3").actualThresholdLevel(), 2u);
    EXPECT_TRUE(byUuid("uuid3").enabled());
    // Without "enabled" the switch is off.
    start({}, definitions(savedUuid3("<initAlertLimit>5</initAlertLimit>")));
    EXPECT_FALSE(byUuid("uuid3").enabled());
}

TEST_F(AlarmFileTest, AnExportReadBackGivesTheSameLimitsLevelsAndSwitches) {
    start();
    Alarm& shallow = byUuid("uuid3");
    shallow.setEnabled(true);
    // 7.5 and 12.25 have exact binary forms, so the values read back can be compared with ==.
    shallow.setActualAlertLimit(7.5);
    shallow.setActualInfoLimit(12.25);
    shallow.setActualThresholdLevelByIndex(0);
    byUuid("uuid12").setEnabled(true);
    byUuid("uuid12").setActualThresholdLevelByIndex(1);
    ASSERT_TRUE(alarms().exportAlarms());
    const QByteArray first = savedBytes();
    struct State {
        QString uuid;
        double alert, info;
        std::uint32_t level;
        bool enabled;
        // Compares the doubles exactly, unlike the rounded text that limits() gives.
        bool operator==(const State&) const = default;
    };
    // Asks alarms() anew on every call, so the same lambda reads the old registry before the
    // restart and the new one after it.
    auto states = [this] {
        std::vector<State> all;
        for (const QString& id : alarms().orderedAlarms()) {
            const Alarm& a = *alarms().alarm(id);
            all.push_back({a.xmlID(), a.actualAlertLimit(), a.actualInfoLimit(),
                           a.actualThresholdLevel(), a.enabled()});
        }
        return all;
    };
    const auto before = states();
    // The old registry ends here, so the reference shallow must not be used any more; byUuid looks
    // the alarm up in the new one.
    restart();
    EXPECT_TRUE(states() == before);
    EXPECT_EQ(byUuid("uuid3").actualInfoLimit(), 12.25);
    ASSERT_TRUE(alarms().exportAlarms());
    // A second export that is equal byte for byte shows that the import lost and reordered nothing
    // the export writes.
    EXPECT_EQ(savedBytes(), first);
}

TEST_F(AlarmFileTest, LimitsSetOnThePageComeBackUnmovedByTheSiblingRules) {
    // The import links every pair again by the sibling rules; limits the page
    // left in order are where those rules leave them.
    start();
    // The fixed seed repeats the same sequence on every run, so a failing round can be reproduced.
    std::mt19937 rng(34);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution(from, to)(rng); };
    for (int round = 0; round < 60; ++round) {
        for (const QString& id : alarms().orderedAlarms()) {
            Alarm& a = *alarms().alarm(id);
            // On average a third of the limit alarms outside the AIS kind change in a round. The
            // others keep what earlier rounds gave them, as each restart reads the last export.
            if (!a.isKindOf(AlarmKind::Limit) || a.isKindOf(AlarmKind::Ais) || pick(0, 2) != 0)
                continue;
            // A whole percentage of the alarm's own range: with min 0, max 50 and a pick of 37 the
            // value is 18.5.
            const double v = a.min() + (a.max() - a.min()) * pick(0, 100) / 100.0;
            // The alert limit is set as drawn, but the info limit first goes through
            // getPossibleInfoLimit, so what is set is a value the alarm allows.
            if (pick(0, 1))
                a.setActualAlertLimit(v);
            else
                a.setActualInfoLimit(a.getPossibleInfoLimit(v));
        }
        ASSERT_TRUE(alarms().exportAlarms());
        // Taken from the live alarms and not from the file, so an error in either the export or
        // the import shows up as a difference.
        const QStringList before = limits(alarms());
        restart();
        ASSERT_EQ(limits(alarms()), before) << "round " << round;
    }
}

TEST_F(AlarmFileTest, TheExportIsIndentedWithoutADeclarationInFileOrder) {
    // The escaped ampersand has to be decoded on import and escaped again on export; a slip in
    // either step would change the label below.
    start(definitions(limitAlarm("a", "positionandspeed_sog", "low", 4, 6.5, "Slow &amp; steady")));
    ASSERT_TRUE(alarms().exportAlarms());
    // The whole text is compared, so indentation, element order and number form (4 without
    // decimals, 6.5 as it is) are all fixed. The units block records which units the limits are
    // in, and a later import needs it to convert them.
    EXPECT_EQ(QString::fromUtf8(savedBytes()),
              "<alarms>\n"
              "  <version>1</version>\n"
              "  <LimitAlarm>\n"
              "    <uuid>a</uuid>\n"
              "    <listenerKey>positionandspeed_sog</listenerKey>\n"
              "    <type>low</type>\n"
              "    <initAlertLimit>4</initAlertLimit>\n"
              "    <initInfoLimit>6.5</initInfoLimit>\n"
              "    <textLabel>Slow &amp; steady</textLabel>\n"
              "    <severity>warning</severity>\n"
              "    <sliderStep>1</sliderStep>\n"
              "    <enabled>true</enabled>\n"
              "    <speechEnabled>true</speechEnabled>\n"
              "    <alertEnabled>true</alertEnabled>\n"
              "    <thresholdLevel>high</thresholdLevel>\n"
              "  </LimitAlarm>\n"
              "  <units>\n"
              "    <temperature>1</temperature>\n"
              "    <depth>1</depth>\n"
              "    <distance>1</distance>\n"
              "    <smallDistance>1852</smallDistance>\n"
              "    <anchorDistance>6076.1155</anchorDistance>\n"
              "    <speed>1</speed>\n"
              "    <windSpeed>1</windSpeed>\n"
              "    <direction>1</direction>\n"
              "  </units>\n"
              "</alarms>\n");
}

TEST_F(AlarmFileTest, SavedElementsTheShippedFileNoLongerHasAreDroppedAtTheNextExport) {
    // The first argument is the shipped file and the second the saved copy. Only shipped elements
    // create alarms, so "gone" has nothing to attach to.
    start(definitions(limitAlarm("a", "positionandspeed_sog", "low", 4, 6, "Slow")),
          definitions(limitAlarm("gone", "vhw_waterSpeed", "low", 1, 2, "Old")));
    EXPECT_EQ(alarms().alarmsSize(), 1);
    ASSERT_TRUE(alarms().exportAlarms());
    EXPECT_FALSE(savedBytes().contains("gone"));
}

TEST_F(AlarmFileTest, OnlyAlarmKindsFileAlarms) {
    // Only "a" may survive: Gauge is no alarm, the NoteAlarm is not filed, and "b" names a
    // listener key that does not exist.
    start(definitions(limitAlarm("a", "positionandspeed_sog", "low", 4, 6, "Slow") +
                      "<Gauge><uuid>g</uuid></Gauge>\n<version>2</version>\n"
                      "<NoteAlarm><uuid>n</uuid><listenerKey>vhw_waterSpeed</listenerKey>"
                      "</NoteAlarm>\n" +
                      limitAlarm("b", "no_suchKey", "low", 1, 2, "Nothing")));
    EXPECT_EQ(alarms().alarmsSize(), 1);
    EXPECT_EQ(alarms().orderedAlarms().size(), 1);
    EXPECT_EQ(alarms().xmlVersion(), u"2") << "the last version element counts";
    // The unknown key is reported in exactly one log line, which names it.
    EXPECT_TRUE(logged.filter("no_suchKey").size() == 1);
}

TEST_F(AlarmFileTest, DuplicatesLeaveOneAlarm) {
    start(definitions(limitAlarm("a", "positionandspeed_sog", "low", 4, 6, "First") +
                      limitAlarm("b", "positionandspeed_sog", "low", 9, 12, "Second") +
                      limitAlarm("c", "positionandspeed_sog", "high", 15, 14, "Second")));
    // The second low one gives its label to the first and is dropped; the
    // high one is refused for a label now used on the key.
    ASSERT_EQ(alarms().alarmsSize(), 1);
    const Alarm& kept = *alarms().alarm(alarms().orderedAlarms().first());
    EXPECT_EQ(kept.xmlID(), u"a");
    EXPECT_EQ(kept.textLabel(), u"Second");
    // Only the label moved over: 4 and 6 are the first alarm's own limits, not the 9 and 12 of the
    // dropped one.
    EXPECT_EQ(kept.actualAlertLimit(), 4);
    EXPECT_EQ(kept.actualInfoLimit(), 6);
}

TEST_F(AlarmFileTest, AMissingOrMalformedShippedFileRunsWithNoAlarmsAndKeepsTheSavedCopy) {
    const QByteArray saved = definitions(savedUuid3("<initAlertLimit>5</initAlertLimit>"));
    // Each entry must be refused as a whole. The entity cases matter because a document with a
    // declared entity can be well-formed XML and still has to count as malformed here.
    const std::vector<std::pair<const char*, QByteArray>> broken = {
        {"not well-formed", "<alarms><LimitAlarm><uuid>x</uuid></alarms>"},
        {"another root", "<config><LimitAlarm/></config>"},
        {"empty", " "},
        {"an internal entity",
         "<!DOCTYPE alarms [<!ENTITY e \"Shallow water\">]>\n<alarms><LimitAlarm><textLabel>&e;"
         "</textLabel></LimitAlarm></alarms>"},
        {"an external entity",
         "<!DOCTYPE alarms SYSTEM \"file:///etc/passwd\">\n<alarms><version>1</version></alarms>"},
        {"an undeclared entity", "<alarms><version>&ver;</version></alarms>"},
    };
    for (const auto& [what, bytes] : broken) {
        logged.clear();
        start(bytes, saved);
        EXPECT_EQ(alarms().alarmsSize(), 0) << what;
        EXPECT_EQ(logged.filter("[ERROR]").filter("malformed").size(), 1) << what;
        // With no alarms loaded, an export would replace the user's limits with an empty list, so
        // it has to refuse.
        EXPECT_FALSE(alarms().exportAlarms()) << what;
        // A reported change must not schedule a write either, or the timer would do later what the
        // export just refused.
        alarms().settingsChanged();
        EXPECT_FALSE(alarms().savePending());
        EXPECT_EQ(savedBytes(), saved) << what;
    }
    // Now the file is absent instead of malformed, which has its own message. The saved copy must
    // survive this too.
    QFile::remove(appFolder.filePath(AlarmHandler::FILE_NAME));
    logged.clear();
    restart();
    EXPECT_EQ(alarms().alarmsSize(), 0);
    EXPECT_EQ(logged.filter("[ERROR]").filter("cannot read the alarm definitions").size(), 1);
    EXPECT_EQ(savedBytes(), saved);
}

TEST_F(AlarmFileTest, ATornSavedCopyIsMovedAsideAndTheShippedLimitsAreUsed) {
    start();
    // 9 differs from the shipped 15, so the limit read after the restart tells which file it came
    // from.
    byUuid("uuid3").setActualAlertLimit(9);
    ASSERT_TRUE(alarms().exportAlarms());
    const QByteArray whole = savedBytes();
    // Half of a valid file stands for a write that was cut off.
    writeSaved(whole.left(whole.size() / 2));
    logged.clear();
    restart();
    EXPECT_EQ(byUuid("uuid3").actualAlertLimit(), 15);
    EXPECT_EQ(logged.filter("cannot be read").size(), 1);
    EXPECT_FALSE(QFile::exists(savedPath()));
    QFile bad(AppPaths::storageFile(AlarmHandler::BAD_FILE_NAME));
    ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
    // The torn bytes are kept unchanged under the other name, and the saved path is free for the
    // next export.
    EXPECT_EQ(bad.readAll(), whole.left(whole.size() / 2));
}

TEST_F(AlarmFileTest, AChangeIsWrittenOneSecondLaterAndAtExit) {
    start();
    EXPECT_FALSE(QFile::exists(savedPath())) << "the import writes nothing";
    // Not even the folder appears before there is something to save.
    EXPECT_FALSE(QDir(folders.storage()).exists("configs"));
    byUuid("uuid3").setActualAlertLimit(9);
    clock.advance(400);
    byUuid("uuid3").setEnabled(true);
    // The second counts from the first change: the one at 400 ms does not start it again. At 999
    // ms nothing is written yet, and the next millisecond brings both changes in one file.
    clock.advance(599);
    EXPECT_FALSE(QFile::exists(savedPath()));
    clock.advance(1);
    ASSERT_TRUE(QFile::exists(savedPath())) << "the folder is made when missing";
    EXPECT_TRUE(savedBytes().contains("<initAlertLimit>9</initAlertLimit>"));
    EXPECT_FALSE(alarms().savePending());

    byUuid("uuid5").setActualThresholdLevelByIndex(0);
    EXPECT_TRUE(alarms().savePending());
    // A change still waiting must be written when the registry ends, or the level set just above
    // would be lost.
    restart();  // the registry ends before the second is up
    EXPECT_EQ(byUuid("uuid5").actualThresholdLevel(), 0u);
    EXPECT_EQ(byUuid("uuid3").actualAlertLimit(), 9);
}

TEST_F(AlarmFileTest, AUnitChangeIsWrittenAtOnceInTheNewUnit) {
    start();
    UnitHandler::instance().setDepth(Depth::FEET);
    // The shipped 15 m is 49.2 ft, which is rounded to 49.
    EXPECT_TRUE(savedBytes().contains("<initAlertLimit>49</initAlertLimit>"));
    EXPECT_TRUE(savedBytes().contains("<depth>3.2808399</depth>"));
    // The write does not wait for the timer, so the file and the stored unit disagree for as short
    // a time as possible.
    EXPECT_FALSE(alarms().savePending());
    // The choice itself is stored first.
    UnitHandler::instance().resetForTests();
    // The reset drops the choice held in memory, so feet can only come from what was stored.
    UnitHandler::instance().loadUnits();
    EXPECT_EQ(UnitHandler::instance().depth(), Depth::FEET);
}

TEST_F(AlarmFileTest, LimitsSavedInAnotherUnitThanTheStoredOneComeBackConverted) {
    UnitHandler& units = UnitHandler::instance();
    // The setter is a member pointer, so one loop body serves every unit; other is the unit
    // switched to and usual the one switched back to.
    struct Case {
        const char* what;
        void (UnitHandler::*set)(double);
        double other;
        double usual;
    };
    const Case cases[] = {
        {"depth", &UnitHandler::setDepth, Depth::FEET, Depth::METER},
        {"wind speed", &UnitHandler::setWindSpeed, WindSpeed::BF, WindSpeed::KTS},
        {"temperature", &UnitHandler::setTemperature, Temperature::FAHRENHEIT,
         Temperature::CELSIUS},
        {"speed", &UnitHandler::setSpeed, Speed::KMH, Speed::KTS},
    };
    for (const Case& c : cases) {
        // Each case starts from the shipped limits and default units, with nothing left over from
        // the case before.
        QFile::remove(savedPath());
        units.resetForTests();
        start();
        // Fractional limits make it visible if a conversion is skipped, done twice or rounded
        // differently.
        byUuid("uuid3").setActualAlertLimit(7.3);
        byUuid("uuid6").setActualAlertLimit(3.7);
        byUuid("uuid9").setActualAlertLimit(4.4);
        ASSERT_TRUE(alarms().exportAlarms());
        const QByteArray usual = savedBytes();

        (units.*c.set)(c.other);
        // The result of switching the unit in the running program is the yardstick; the import has
        // to reach the same limits from the old file.
        const QStringList converted = limits(alarms());
        // No export is needed first, since a unit change writes the file at once.
        const QByteArray other = savedBytes();
        // Killed after the new unit was stored, before the limits were
        // written in it: the old copy names its unit and is carried over.
        writeSaved(usual);
        // Nothing is pending after that immediate write, so the ending registry has no save due
        // that would replace the copy just put in place.
        restart();
        EXPECT_EQ(limits(alarms()), converted) << c.what;

        // A copy in the other unit read while the usual one is stored: as if
        // the unit had been switched back.
        (units.*c.set)(c.usual);
        // Rounding means that switching there and back need not restore the first values: 15 m
        // becomes 49 ft, which is 14.9 m. The comparison therefore uses the limits after a live
        // switch back, not those set at the start.
        const QStringList back = limits(alarms());
        writeSaved(other);
        restart();
        EXPECT_EQ(limits(alarms()), back) << c.what;
        // Reading a copy made in another unit converts its limits but must leave the user's stored
        // unit alone.
        EXPECT_EQ(units.choiceOf(UnitKind::Depth), Depth::METER) << c.what;
    }
}

}  // namespace
}  // namespace ulvar::test

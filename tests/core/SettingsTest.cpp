/*
 * Checks how the settings singletons take, limit, save, announce and reload their values through
 * the local store. The tests come at them from two sides: through the setters, followed by a look
 * at the store or a reload, and through values written straight under a key and then loaded, which
 * reaches values that a setter would refuse or clamp. The singletons and the store are shared by
 * the whole process, so the fixture resets them before and after each test. Bad input is not
 * handled alike everywhere: ports fall back to a default, angles are clamped, and a wind
 * correction that is not finite is ignored by the setter but becomes 0 on load.
 */
#include "base/SystemLogger.h"
#include "core/Settings.h"
#include "core/UlvarLocalStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ulvar;

namespace {

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store is reset before the singletons because some of them, such as SpeedToUse and
        // LLNAngle, reload from it when they are reset. In the other order they could pick up
        // values from a folder chosen by an earlier test.
        UlvarLocalStore::resetForTests();
        // Log lines are swallowed, since several tests feed in damaged records on purpose.
        SystemLogger::setSink([](const QString&) {});
        resetAll();
    }
    void TearDown() override {
        UlvarLocalStore::resetForTests();
        resetAll();
        SystemLogger::setSink({});
    }
    static void resetAll() {
        SettingsConfigs::instance().resetForTests();
        Statuses::instance().resetForTests();
        WindCorrection::instance().resetForTests();
        SpeedToUse::instance().resetForTests();
        LLNAngle::instance().resetForTests();
    }
    // Reads the store directly and not through a singleton, so a test sees what was really saved
    // and not what is merely held in memory.
    static std::optional<double> storedDouble(const QString& key) {
        return UlvarLocalStore::toDouble(UlvarLocalStore::getItem(key));
    }
    static std::optional<qint32> storedInt(const QString& key) {
        return UlvarLocalStore::toInt(UlvarLocalStore::getItem(key));
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the folders exist for
    // as long as the fixture touches the store.
    test::TempFolders folders;
};

TEST_F(SettingsTest, EmptyStoreGivesTheBuiltInSettings) {
    SettingsConfigs::loadBackInstance();
    WindCorrection::instance().load();
    const SettingsConfigs& s = SettingsConfigs::instance();
    EXPECT_EQ(s.host(), "192.168.1.100");
    EXPECT_EQ(s.port(), 3331);
    EXPECT_EQ(s.ownUDPPort(), 33331);
    EXPECT_EQ(s.connectionType(), SettingsConfigs::TCP);
    EXPECT_FALSE(s.logging());
    EXPECT_FALSE(s.isSerialPort());
    EXPECT_TRUE(s.isLogBookOn());
    EXPECT_EQ(s.logBookEventInterval(), 3600000);
    EXPECT_FALSE(s.isEconomicMode());
    EXPECT_EQ(WindCorrection::instance().windCorrection(), 0);
    EXPECT_EQ(SpeedToUse::instance().selected(), SpeedToUse::STW);
    EXPECT_EQ(LLNAngle::instance().llnUpAngle(), 40);
    EXPECT_EQ(LLNAngle::instance().llnDownAngle(), 40);
    EXPECT_EQ(LLNAngle::instance().llnType(), LLNAngle::LLN_MANUAL);
    EXPECT_FALSE(Statuses::instance().socketStatus());
    EXPECT_TRUE(Statuses::instance().inverseSocketStatus());
    // Loading the defaults must not write anything, so no store file may appear.
    EXPECT_FALSE(QFile::exists(UlvarLocalStore::filePath()));
}

TEST_F(SettingsTest, ConnectionSettingsRoundTrip) {
    SettingsConfigs& s = SettingsConfigs::instance();
    s.setHost("10.10.10.1");
    s.setPort(10110);
    s.setOwnUDPPort(2000);
    s.setLogging(true);
    s.setIsSerialPort(true);
    s.setConnectionType(SettingsConfigs::UDP);
    s.setIsLogBookOn(false);
    s.setLogBookEventInterval(60000);
    s.setIsEconomicMode(true);
    SettingsConfigs::saveInstance();
    // With the values in memory cleared between saving and loading, those expected below can only
    // have come from the store.
    s.resetForTests();
    SettingsConfigs::loadBackInstance();
    EXPECT_EQ(s.host(), "10.10.10.1");
    EXPECT_EQ(s.port(), 10110);
    EXPECT_EQ(s.ownUDPPort(), 2000);
    EXPECT_TRUE(s.logging());
    EXPECT_TRUE(s.isSerialPort());
    EXPECT_EQ(s.connectionType(), SettingsConfigs::UDP);
    EXPECT_FALSE(s.isLogBookOn());
    EXPECT_EQ(s.logBookEventInterval(), 60000);
    EXPECT_TRUE(s.isEconomicMode());
}

TEST_F(SettingsTest, PartialRecordKeepsTheDefaultsOfWhatItLacks) {
    // The record lacks ownUDPPort and connectionType, which therefore keep 33331 and TCP while the
    // rest is taken over. The interval is stored as the double 5.0.
    const QVariantMap record{{"host", "boat.local"},  {"port", 2000},
                             {"logging", true},       {"isSerialPort", false},
                             {"isLogBookOn", false},  {"logBookEventInterval", 5.0},
                             {"isEconomicMode", true}};
    ASSERT_TRUE(UlvarLocalStore::setItem("settings", UlvarLocalStore::serialize(record)));
    SettingsConfigs::loadBackInstance();
    const SettingsConfigs& s = SettingsConfigs::instance();
    EXPECT_EQ(s.host(), "boat.local");
    EXPECT_EQ(s.port(), 2000);
    EXPECT_EQ(s.ownUDPPort(), 33331);
    EXPECT_EQ(s.connectionType(), SettingsConfigs::TCP);
    EXPECT_TRUE(s.logging());
    EXPECT_FALSE(s.isLogBookOn());
    EXPECT_EQ(s.logBookEventInterval(), 5);
    EXPECT_TRUE(s.isEconomicMode());
}

TEST_F(SettingsTest, DamagedRecordKeepsTheBuiltInSettings) {
    // Three kinds of damage: bytes that do not decode, a sound value that is a text and not a map,
    // and a map whose members have the wrong types.
    const UlvarLocalStore::Item damaged[] = {
        QByteArray("\x01\x02\x03", 3), UlvarLocalStore::serialize(QStringLiteral("text")),
        UlvarLocalStore::serialize(QVariantMap{{"host", 17}, {"port", "x"}, {"logging", 3}})};
    for (const auto& bytes : damaged) {
        SettingsConfigs::instance().resetForTests();
        ASSERT_TRUE(UlvarLocalStore::setItem("settings", bytes));
        SettingsConfigs::loadBackInstance();
        EXPECT_EQ(SettingsConfigs::instance().host(), "192.168.1.100");
        EXPECT_EQ(SettingsConfigs::instance().port(), 3331);
        EXPECT_FALSE(SettingsConfigs::instance().logging());
    }
}

// Stored values outside their set or range, or not finite, take the built-in
// value, however they came to be stored.
TEST_F(SettingsTest, StoredValuesOutOfRangeOrNotFiniteTakeTheBuiltInValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Every bad type is paired with every bad interval, 6 times 5 combinations. Among the types,
    // 0.5 is not whole and 4e9 does not fit a 32-bit integer. The interval 86400001 lies just one
    // above the largest that is accepted.
    for (const QVariant& type :
         {QVariant(2), QVariant(-1), QVariant(0.5), QVariant(nan), QVariant(inf), QVariant(4e9)}) {
        for (const QVariant& interval :
             {QVariant(0.0), QVariant(-5.0), QVariant(nan), QVariant(inf), QVariant(86400001.0)}) {
            SettingsConfigs::instance().resetForTests();
            const QVariantMap record{{"host", "boat.local"},
                                     {"port", 70000},
                                     {"ownUDPPort", nan},
                                     {"connectionType", type},
                                     {"logBookEventInterval", interval}};
            ASSERT_TRUE(UlvarLocalStore::setItem("settings", UlvarLocalStore::serialize(record)));
            // UDP is set first so that the TCP expected below proves that the load put the
            // built-in value in place, and did not just leave the current one alone.
            SettingsConfigs::instance().setConnectionType(SettingsConfigs::UDP);
            SettingsConfigs::loadBackInstance();
            const SettingsConfigs& s = SettingsConfigs::instance();
            // One bad member does not spoil the record: the host next to it is still taken.
            EXPECT_EQ(s.host(), "boat.local");
            EXPECT_EQ(s.connectionType(), SettingsConfigs::TCP) << type.toString().toStdString();
            EXPECT_EQ(s.logBookEventInterval(), SettingsConfigs::DEFAULT_LOG_BOOK_EVENT_INTERVAL)
                << interval.toDouble();
            EXPECT_EQ(s.port(), SettingsConfigs::DEFAULT_PORT);
            EXPECT_EQ(s.ownUDPPort(), SettingsConfigs::DEFAULT_OWN_UDP_PORT);
        }
    }
    // The sound values of each come back.
    ASSERT_TRUE(UlvarLocalStore::setItem(
        "settings", UlvarLocalStore::serialize(
                        QVariantMap{{"connectionType", 1}, {"logBookEventInterval", 86400000.0}})));
    SettingsConfigs::loadBackInstance();
    EXPECT_EQ(SettingsConfigs::instance().connectionType(), SettingsConfigs::UDP);
    // The upper limit itself is allowed.
    EXPECT_EQ(SettingsConfigs::instance().logBookEventInterval(), 86400000.0);

    // Each row gives four stored values and what load() must make of them. Unknown numbers for
    // speed and type fall back to STW and manual. A finite angle out of range goes to the nearest
    // limit, so 95 becomes 80 and -3 becomes 0, while an angle that is not finite becomes 40.
    const struct {
        qint32 speed, layLineType;
        double up, down;
        qint32 expectedSpeed, expectedType;
        double expectedUp, expectedDown;
    } cases[] = {
        {0, 1, 30, 10, SpeedToUse::SOG, LLNAngle::LLN_AUTO, 30, 10},
        {2, 2, inf, -inf, SpeedToUse::STW, LLNAngle::LLN_MANUAL, 40, 40},
        {-1, -1, nan, nan, SpeedToUse::STW, LLNAngle::LLN_MANUAL, 40, 40},
        {7, 99, 95, -3, SpeedToUse::STW, LLNAngle::LLN_MANUAL, 80, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(
            UlvarLocalStore::setItems({{"speedToUse", UlvarLocalStore::fromInt(c.speed)},
                                       {"llnType", UlvarLocalStore::fromInt(c.layLineType)},
                                       {"llnUpAngle", UlvarLocalStore::fromDouble(c.up)},
                                       {"llnDownAngle", UlvarLocalStore::fromDouble(c.down)}}));
        SpeedToUse::instance().load();
        LLNAngle::instance().load();
        EXPECT_EQ(SpeedToUse::instance().selected(), c.expectedSpeed) << c.speed;
        EXPECT_EQ(LLNAngle::instance().llnType(), c.expectedType) << c.layLineType;
        EXPECT_EQ(LLNAngle::instance().llnUpAngle(), c.expectedUp) << c.up;
        EXPECT_EQ(LLNAngle::instance().llnDownAngle(), c.expectedDown) << c.down;
    }
}

TEST_F(SettingsTest, PortsAreCutAndKeptInRange) {
    const double inf = std::numeric_limits<double>::infinity();
    // The fraction is dropped, so 65535.9 still gives the valid port 65535. Whatever lies outside
    // 1 to 65535 takes the default and is not moved to the nearest limit: 65536 gives 3331.
    const std::pair<double, double> cases[] = {
        {12.7, 12}, {1, 1},        {65535, 65535}, {65535.9, 65535},     {0, 3331},
        {-1, 3331}, {65536, 3331}, {1e12, 3331},   {std::nan(""), 3331}, {inf, 3331}};
    SettingsConfigs& s = SettingsConfigs::instance();
    for (auto [in, out] : cases) {
        s.setPort(in);
        EXPECT_EQ(s.port(), out) << in;
        s.setOwnUDPPort(in);
        // In the table 3331 marks a refused input. The own UDP port has a different default, so a
        // refusal there must read 33331.
        EXPECT_EQ(s.ownUDPPort(), out == 3331 ? 33331 : out) << in;
    }
    // A stored port out of range is refused the same way.
    ASSERT_TRUE(UlvarLocalStore::setItem(
        "settings", UlvarLocalStore::serialize(QVariantMap{{"port", 70000}, {"ownUDPPort", -5}})));
    // A valid port is in place before the load, so the 3331 below shows that a refused stored port
    // brings the default and does not keep the 100.
    s.setPort(100);
    SettingsConfigs::loadBackInstance();
    EXPECT_EQ(s.port(), 3331);
    EXPECT_EQ(s.ownUDPPort(), 33331);
}

TEST_F(SettingsTest, FoundDataSourceSetsTheConnection) {
    SettingsConfigs& s = SettingsConfigs::instance();
    int announced = 0;
    s.addEventListener(SettingsConfigs::SET_CONNECTION, [&](Event&) { ++announced; });
    // This overload takes a whole data source. It sets the host, the port and the serial flag
    // together and announces the connection once.
    s.setPort(DataSourcePort{"TCP", "10.0.0.5", 2000});
    EXPECT_EQ(s.host(), "10.0.0.5");
    EXPECT_EQ(s.port(), 2000);
    EXPECT_FALSE(s.isSerialPort());
    // A USB source only needs to turn the serial flag on; the network host found before stays as
    // it was.
    s.setPort(DataSourcePort{"USB", "/dev/x", 1});
    EXPECT_TRUE(s.isSerialPort());
    EXPECT_EQ(s.host(), "10.0.0.5");
    EXPECT_EQ(announced, 2);
}

TEST_F(SettingsTest, SocketStatusSetsItsInverse) {
    Statuses::instance().setSocketStatus(true);
    EXPECT_FALSE(Statuses::instance().inverseSocketStatus());
    Statuses::instance().setSocketStatus(false);
    EXPECT_TRUE(Statuses::instance().inverseSocketStatus());
}

TEST_F(SettingsTest, OperatingSystemTests) {
#if defined(Q_OS_MACOS)
    // The expected answer is picked at compile time by Qt's platform macros, so each platform
    // checks its own branch.
    EXPECT_TRUE(Statuses::isMac());
#else
    EXPECT_FALSE(Statuses::isMac());
#endif
#if defined(Q_OS_WIN)
    EXPECT_TRUE(Statuses::isWindows());
#else
    EXPECT_FALSE(Statuses::isWindows());
#endif
}

TEST_F(SettingsTest, WindCorrectionIsClampedFiniteAndSavedAtOnce) {
    WindCorrection& w = WindCorrection::instance();
    const std::pair<double, double> cases[] = {{12.5, 12.5}, {-45, -45}, {50, 45}, {-90, -45}};
    for (auto [in, out] : cases) {
        w.setWindCorrection(in);
        EXPECT_EQ(w.windCorrection(), out);
        // No save call is made in between: the setter has already stored the clamped value, for
        // example 45 after an input of 50.
        EXPECT_EQ(storedDouble("windCorrection"), out);
    }
    // The setter ignores values that are not finite, so both memory and store keep the -45 left by
    // the last case above.
    w.setWindCorrection(std::nan(""));
    w.setWindCorrection(std::numeric_limits<double>::infinity());
    EXPECT_EQ(w.windCorrection(), -45);
    EXPECT_EQ(storedDouble("windCorrection"), -45);

    // Loading has to give some value even when the stored one is unusable. So 100 is clamped to 45
    // as in the setter, but NaN and infinity become 0 here.
    const std::pair<double, double> stored[] = {
        {30, 30}, {100, 45}, {std::nan(""), 0}, {-std::numeric_limits<double>::infinity(), 0}};
    for (auto [in, out] : stored) {
        ASSERT_TRUE(UlvarLocalStore::setItem("windCorrection", UlvarLocalStore::fromDouble(in)));
        w.load();
        EXPECT_EQ(w.windCorrection(), out) << in;
    }
    // One byte is too short for a double and counts as no value.
    ASSERT_TRUE(UlvarLocalStore::setItem("windCorrection", QByteArray("\x01", 1)));
    w.load();
    EXPECT_EQ(w.windCorrection(), 0);
}

TEST_F(SettingsTest, WindCorrectionLoadCanMoveTheStore) {
    QTemporaryDir other;
    {
        // The 7 is written into the other folder, and then the store is reset so that it no longer
        // points there. Only the path given to load() can lead it back.
        UlvarLocalStore::setStorageDirectory(other.path());
        UlvarLocalStore::setItem("windCorrection", UlvarLocalStore::fromDouble(7));
        UlvarLocalStore::resetForTests();
    }
    WindCorrection::instance().load(other.path());
    EXPECT_EQ(WindCorrection::instance().windCorrection(), 7);
    EXPECT_EQ(UlvarLocalStore::storageDirectory(), other.path());
}

// The store already holds the new choice when the listeners hear of it.
TEST_F(SettingsTest, SpeedToUseSavesBeforeItAnnounces) {
    SpeedToUse& s = SpeedToUse::instance();
    // Stays empty until the listener runs, so the comparison below fails both when nothing was
    // announced and when the announcement came before the save.
    std::optional<qint32> storedWhenAnnounced;
    s.addEventListener(SpeedToUse::CHANGE,
                       [&](Event&) { storedWhenAnnounced = storedInt("speedToUse"); });
    s.setSelectedAndContainer(SpeedToUse::SOG);
    EXPECT_EQ(s.selected(), SpeedToUse::SOG);
    EXPECT_EQ(storedWhenAnnounced, SpeedToUse::SOG);
    s.resetForTests();  // reloads
    EXPECT_EQ(s.selected(), SpeedToUse::SOG);
}

TEST_F(SettingsTest, LayLineAnglesAreClamped) {
    LLNAngle& l = LLNAngle::instance();
    // The up angle is held within 20 to 80 and the down angle below within 0 to 80, limits
    // included.
    const std::pair<double, double> up[] = {{10, 20}, {95, 80}, {20, 20}, {55.5, 55.5}};
    for (auto [in, out] : up) {
        l.setLlnUpAngle(in);
        EXPECT_EQ(l.llnUpAngle(), out) << in;
    }
    const std::pair<double, double> down[] = {{-3, 0}, {81, 80}, {0, 0}, {12, 12}};
    for (auto [in, out] : down) {
        l.setLlnDownAngle(in);
        EXPECT_EQ(l.llnDownAngle(), out) << in;
    }
    // NaN brings back the built-in 40 and does not keep the 55.5 set just before, unlike the
    // setter of the wind correction.
    l.setLlnUpAngle(std::nan(""));
    EXPECT_EQ(l.llnUpAngle(), 40);

    // Stored angles out of range are clamped on load as well.
    ASSERT_TRUE(UlvarLocalStore::setItems({{"llnUpAngle", UlvarLocalStore::fromDouble(5)},
                                           {"llnDownAngle", UlvarLocalStore::fromDouble(200)},
                                           {"llnType", UlvarLocalStore::fromInt(1)}}));
    l.load();
    EXPECT_EQ(l.llnUpAngle(), 20);
    EXPECT_EQ(l.llnDownAngle(), 80);
    EXPECT_EQ(l.llnType(), LLNAngle::LLN_AUTO);
}

TEST_F(SettingsTest, LayLineSavingFollowsTheMode) {
    LLNAngle& l = LLNAngle::instance();
    // Collects the event types in the order they are heard, which is compared as a whole at the
    // end.
    std::vector<QString> events;
    std::optional<double> storedUpWhenAnnounced;
    for (const QString& type : {LLNAngle::UP_CHANGE, LLNAngle::DOWN_CHANGE, LLNAngle::TYPE_CHANGE})
        l.addEventListener(type, [&events](Event& e) { events.push_back(e.type()); });
    // A second listener on the same event reads the store at the moment of the announcement, which
    // shows whether the save came first.
    l.addEventListener(LLNAngle::UP_CHANGE,
                       [&](Event&) { storedUpWhenAnnounced = storedDouble("llnUpAngle"); });

    // Manual: every write is stored before it is announced.
    l.setLlnUpAngle(33);
    EXPECT_EQ(storedUpWhenAnnounced, 33);
    // Only the up angle was set, yet the down angle and the type are in the store too: a manual
    // write saves all three.
    EXPECT_EQ(storedDouble("llnDownAngle"), 40);
    EXPECT_EQ(storedInt("llnType"), 0);

    // Automatic: angles stay in memory, still announced every time.
    l.setLlnType(LLNAngle::LLN_AUTO);
    // The type itself is stored at once even when the new mode is the automatic one.
    EXPECT_EQ(storedInt("llnType"), 1);
    l.setLlnUpAngle(45);
    // The same value again, to show that an unchanged angle is announced as well.
    l.setLlnUpAngle(45);
    l.setLlnDownAngle(30);
    // The store still holds the last manual angles, 33 and 40, while memory is at 45 and 30.
    EXPECT_EQ(storedDouble("llnUpAngle"), 33);
    EXPECT_EQ(storedDouble("llnDownAngle"), 40);

    // Back to manual: the angles written last are stored with the type.
    l.setLlnType(LLNAngle::LLN_MANUAL);
    EXPECT_EQ(storedDouble("llnUpAngle"), 45);
    EXPECT_EQ(storedDouble("llnDownAngle"), 30);
    EXPECT_EQ(storedInt("llnType"), 0);

    // In order: up 33, type to automatic, up 45 twice, down 30, type to manual. The return to
    // manual stores the angles without announcing them again.
    EXPECT_EQ(events,
              (std::vector<QString>{"llnUpAngleChange", "llnTypeChange", "llnUpAngleChange",
                                    "llnUpAngleChange", "llnDownAngleChange", "llnTypeChange"}));
    // The reset reloads from the store, so the angles saved on the return to manual come back and
    // not the built-in 40.
    l.resetForTests();
    EXPECT_EQ(l.llnUpAngle(), 45);
    EXPECT_EQ(l.llnDownAngle(), 30);
}

}  // namespace

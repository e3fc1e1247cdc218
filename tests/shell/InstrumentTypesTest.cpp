// The instrument types page layouts may name, and the registry they are made
// from: a type without a factory yet, or an unknown one, makes nothing and says
// so once, so a layout entry of it is skipped.

#include "base/SystemLogger.h"
#include "shell/InstrumentTypes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace ulvar;

namespace {

struct Made {
    QString type;
};

TEST(InstrumentTypes, TwentyTypesNineteenAtlasesThePolarChooserLast) {
    std::set<std::string> atlases, names;
    for (const InstrumentType& t : INSTRUMENT_TYPES) {
        names.insert(t.typeName);
        if (*t.atlas) atlases.insert(t.atlas);
        EXPECT_TRUE(QString::fromLatin1(t.typeName).startsWith("components.instruments."));
    }
    EXPECT_EQ(names.size(), 20u);
    EXPECT_EQ(atlases.size(), 19u);
    EXPECT_STREQ(INSTRUMENT_TYPES.front().typeName, "components.instruments.Compass");
    EXPECT_STREQ(INSTRUMENT_TYPES[12].atlas, "tacticomp");
    EXPECT_STREQ(INSTRUMENT_TYPES[12].typeName, "components.instruments.Durodovuv");
    EXPECT_STREQ(INSTRUMENT_TYPES.back().typeName, "components.instruments.PolarControl");
    EXPECT_STREQ(INSTRUMENT_TYPES.back().atlas, "");
}

TEST(InstrumentTypes, OnlyATypeWithAFactoryIsMadeAndEveryMissOneLogLine) {
    QStringList log;
    SystemLogger::setSink([&](const QString& line) { log << line; });
    TypeRegistry<Made> registry;
    for (const InstrumentType& t : INSTRUMENT_TYPES) registry.enter(t.typeName);
    const QString digital = "components.instruments.digital.DigitalA";
    EXPECT_TRUE(registry.contains(digital));
    EXPECT_FALSE(registry.canCreate(digital));
    EXPECT_EQ(registry.create(digital), nullptr);
    EXPECT_EQ(registry.create("components.instruments.Unknown"), nullptr);
    EXPECT_EQ(log.size(), 2);
    EXPECT_TRUE(log.value(0).contains(digital));
    EXPECT_TRUE(log.value(1).contains("[WARN]") && log.value(1).contains("Unknown"));

    // A factory given later makes the type; the order of the names stays.
    registry.enter(digital, [&] { return std::make_shared<Made>(Made{digital}); });
    const auto made = registry.create(digital);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type, digital);
    EXPECT_NE(registry.create(digital), made) << "a new object every time";
    EXPECT_EQ(registry.names().size(), 20);
    EXPECT_EQ(registry.names().at(4), digital);
    EXPECT_EQ(log.size(), 2);
    SystemLogger::setSink({});
}

}  // namespace

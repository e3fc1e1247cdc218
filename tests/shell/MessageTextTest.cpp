// The texts of the messages page's detail lines, one value kind per row.

#include "core/UnitHandler.h"
#include "core/UnitKinds.h"
#include "shell/MessageText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ulvar;

namespace {

// Passes one field value per row through `MessageText::forValue` and compares the result, where
// nullopt means there is no text at all and differs from an empty string. Plain whole numbers
// print without decimals and plain fractions with five, while unit values bring their own format
// and label.
TEST(MessageText, EveryKindOfValueHasItsText) {
    // The unit rows expect knots and metres, so a unit chosen by an earlier test must not linger
    // in the shared handler.
    UnitHandler::instance().resetForTests();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        FieldValue value;
        std::optional<QString> text;
    };
    // Fractions inside a list are not padded: 1.5 stays "1.5", where a lone one would read
    // "1.50000". For the zoned date, 23:30 at one hour behind UTC is 00:30 the next day, so 29
    // December reads as the 30th.
    const Case cases[] = {
        {"a whole number", 7.0, "7"},
        {"a large whole number", 1703845398000.0, "1703845398000"},
        {"minus zero", -0.0, "0"},
        {"a fraction, five decimals", 12.3456, "12.34560"},
        {"a negative fraction", -0.5, "-0.50000"},
        {"not a number", nan, "NaN"},
        {"an integer", std::int32_t{42}, "42"},
        {"a flag", true, "true"},
        {"a text", OptionalText(QStringLiteral("A")), "A"},
        {"an empty text", OptionalText(QString("")), ""},
        {"a text never written", OptionalText(), std::nullopt},
        {"a list", DoubleList{3, 7, 12}, "3,7,12"},
        {"a list with fractions", DoubleList{1.5, nan}, "1.5,NaN"},
        {"a date", QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC),
         "Tue Jan 2 03:04:05 2024 UTC"},
        {"a date in another zone reads in UTC",
         QDateTime(QDate(2026, 12, 29), QTime(23, 30, 0), Qt::OffsetFromUTC, -3600),
         "Wed Dec 30 00:30:00 2026 UTC"},
        {"no date", QDateTime(), std::nullopt},
        {"a speed with its label", std::shared_ptr<Unit>(std::make_shared<Speed>(5.5)), "5.50 kts"},
        {"a whole depth", std::shared_ptr<Unit>(std::make_shared<Depth>(12)), "12 m"},
        {"a missing speed is no number", std::shared_ptr<Unit>(std::make_shared<Speed>(9999)),
         "---"},
        {"an angle that is not a number", std::shared_ptr<Unit>(std::make_shared<Angle>(nan)),
         "---"},
        {"no field", std::monostate{}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageText::forValue(c.value), c.text) << c.what;
}

}  // namespace

/*
 * Covers the path from a position in decimal degrees to the digits that go into the form.
 * CoordinateDigits handles one coordinate, PositionDigits gives a result only if both coordinates
 * fit, and FieldAffixes supplies the fixed text around a field's value. The parts belong together:
 * the six digits mean something only behind the prefix, so 907120 after "-22." reads as
 * -22.907120.
 */
#include "position.h"
#include "page_aids.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

using namespace quintaro;

namespace {
// NaN compares false with every number, so a check that only asks whether a value lies outside the
// range would let it pass.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
}  // namespace

TEST(CoordinateDigits, RoundsToSixDecimalsAfterTheLinesFixedDegrees)
{
    struct Case {
        TBaixaField field;
        double degrees;
        std::optional<Text> digits;
    };
    // The whole degrees are judged after rounding, not before. That is why -21.9999996 is accepted
    // as -22.000000 while -22.9999996 is refused. Digits keep their leading zeros: -22.0000005001
    // is 0.5001 millionths past -22, rounds up to 1 and comes out as 000001.
    const std::vector<Case> cases = {
        {bfLatitude, -22.90712, u"907120"},  // held as -22.907119999..., not truncated
        {bfLatitude, -22.0000004, u"000000"},
        {bfLatitude, -22.0000005001, u"000001"},
        {bfLatitude, -22.123456789, u"123457"},
        {bfLatitude, -22.0, u"000000"},
        {bfLatitude, -22.9999994, u"999999"},
        {bfLatitude, -22.9999996, std::nullopt},  // rounds to -23
        {bfLatitude, -21.5, std::nullopt},
        {bfLatitude, -21.9999996, u"000000"},  // rounds into -22
        {bfLatitude, 22.9, std::nullopt},
        {bfLatitude, -23.1, std::nullopt},
        {bfLatitude, -2.2, std::nullopt},
        {bfLatitude, -220.5, std::nullopt},
        {bfLatitude, -47.0605, std::nullopt},
        {bfLongitude, -47.0605, u"060500"},
        {bfLongitude, -47.999999, u"999999"},
        {bfLongitude, -46.99, std::nullopt},
        {bfLongitude, -22.90712, std::nullopt},
        {bfLatitude, kNaN, std::nullopt},
        {bfLatitude, kInfinity, std::nullopt},
        {bfLatitude, -kInfinity, std::nullopt},
        {bfLongitude, -kInfinity, std::nullopt},
        {bfLatitude, -1e300, std::nullopt},
        {bfObs, -22.5, std::nullopt},  // a field whose line has no degrees
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoordinateDigits(c.field, c.degrees), c.digits) << "field " << int(c.field) << ", " << c.degrees;
}

TEST(PositionDigits, BothCoordinatesOrNeither)
{
    const std::optional<TPositionDigits> inside = PositionDigits(-22.90712, -47.0605);
    // An assertion rather than an expectation, because the next lines dereference the optional.
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->Latitude, u"907120");
    EXPECT_EQ(inside->Longitude, u"060500");
    // The latitude alone would fit, but the longitude is not in the -47 degree, so the whole pair
    // is refused; the next line has it the other way round.
    EXPECT_FALSE(PositionDigits(-22.90712, -46.99));
    EXPECT_FALSE(PositionDigits(-23.5, -47.0605));
    EXPECT_FALSE(PositionDigits(-47.0605, -22.90712));  // swapped
}

TEST(FieldAffixes, TheLinesFixedTextsAroundTheValue)
{
    EXPECT_EQ(FieldAffixes(bfLatitude).Before, u"-22.");
    EXPECT_EQ(FieldAffixes(bfLongitude).Before, u"-47.");
    EXPECT_EQ(FieldAffixes(bfLuzPoste).Before, u"-");
    EXPECT_EQ(FieldAffixes(bfLuzPoste).After, u" dBm");
    EXPECT_EQ(FieldAffixes(bfCCQ).After, u" %");
    EXPECT_EQ(FieldAffixes(bfTecnico).Before, u"");
    EXPECT_EQ(FieldAffixes(bfTecnico).After, u"");
    // A number that is no field has no line.
    EXPECT_EQ(FieldAffixes(TBaixaField(kBaixaFieldCount)).Before, u"");
    EXPECT_EQ(FieldAffixes(TBaixaField(kBaixaFieldCount)).After, u"");
}

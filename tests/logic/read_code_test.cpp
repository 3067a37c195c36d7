#include "read_code.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

using namespace quintaro;

struct PrintedCase {
    TCodeFormat Format;
    Text Given;
    Text Printed;
};

TEST(PrintedCode, UPCsAsTheirLabelsPrintThemAndEverythingElseAsGiven)
{
    const std::vector<PrintedCase> cases = {
        {cfEAN13, u"0012345678905", u"012345678905"},  // a UPC-A, as the decoder gives it
        {cfUPCA, u"0012345678905", u"012345678905"},
        {cfUPCA, u"012345678905", u"012345678905"},     // already as printed
        {cfEAN13, u"4006381333931", u"4006381333931"},  // an EAN-13 proper
        {cfEAN8, u"96385074", u"96385074"},
        {cfEAN8, u"0123456789012", u"0123456789012"},   // only the UPC formats have another form
        {cfOther, u"0012345678905", u"0012345678905"},  // a Code 128 of 13 digits is what it says
        {cfEAN13, u"0012345 78905", u"0012345 78905"},
        {cfEAN13, u"", u""},
        // UPC-E, one of each zero-suppression rule: the manufacturer's
        // number ending in 000, 100 or 200, in 00, in 0, or the product's
        // in 5 to 9.
        {cfUPCE, u"0012000003455", u"01234505"},
        {cfUPCE, u"0012100003454", u"01234514"},
        {cfUPCE, u"0012200003453", u"01234523"},
        {cfUPCE, u"0012300000451", u"01234531"},
        {cfUPCE, u"0012340000053", u"01234543"},
        {cfUPCE, u"0012345000058", u"01234558"},
        {cfUPCE, u"0112345000093", u"11234593"},       // number system 1
        {cfUPCE, u"01234565", u"01234565"},            // already as printed
        {cfUPCE, u"0212345000065", u"0212345000065"},  // number system 2 has no UPC-E
        {cfUPCE, u"0012345100065", u"0012345100065"},  // not a UPC-E's UPC-A
        {cfUPCE, u"0012345000045", u"0012345000045"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(PrintedCode(cases[i].Format, cases[i].Given), cases[i].Printed) << "case " << i;
}

// The rows of the Import/Export table as rows: what a row must hold for each way it goes, and the name a
// writer writes when the row names no rule of its own.
#include "interchange/ExchangeFormats.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

// Fills both the read and the write slot of the rows; it does nothing and reports success, because
// these tests only look at which fields a row holds.
bool Runs(CDataStorage&, const std::string&)
{
    return true;
}

// Serves as a row's own name rule: "/b/deck" becomes "/b/deck.OUT", and the row's ".crd" extension
// is not added.
std::string Shouted(const std::string& typedName)
{
    return typedName + ".OUT";
}

// A row that reads and writes, whole.
constexpr lf::SExchangeFormat kWhole{.name = "Cards",
                                     .readFilter = "Cards|*.crd",
                                     .readExtension = ".crd",
                                     .read = Runs,
                                     .writeFilter = "Cards|*.crd",
                                     .writeExtension = ".crd",
                                     .write = Runs,
                                     .writeHolds = EExportFormat::ContentBook};

// One case: name becomes the test's name, leaveOut clears fields on a copy of kWhole, and missing
// is the field name MissingExchangeField is expected to report.
struct SRowCase
{
    const char* name;
    std::function<void(lf::SExchangeFormat&)> leaveOut;
    const char* missing; // null: the row is whole
};

class ExchangeFormatRow : public testing::TestWithParam<SRowCase>
{
};

TEST_P(ExchangeFormatRow, NamesTheFieldItLacks)
{
    // Works on a copy, so each case starts from the whole row and kWhole stays unchanged for the
    // others.
    lf::SExchangeFormat row = kWhole;
    GetParam().leaveOut(row);
    const char* missing = lf::MissingExchangeField(row);
    // When no field should be missing, a non-null result fails the check and is streamed into the
    // failure message; otherwise the names are compared as text.
    if (GetParam().missing == nullptr)
        EXPECT_EQ(missing, nullptr) << missing;
    else
        EXPECT_STREQ(missing, GetParam().missing);
}

INSTANTIATE_TEST_SUITE_P(
    ExchangeFormats, ExchangeFormatRow,
    testing::Values(
        SRowCase{"Whole", [](lf::SExchangeFormat&) {}, nullptr},
        SRowCase{"NoName", [](lf::SExchangeFormat& r) { r.name = ""; }, "name"},
        SRowCase{"NeitherWay",
                 [](lf::SExchangeFormat& r)
                 {
                     // With both ways gone, the expected report is "read or write", not any filter
                     // or extension.
                     r.read = nullptr;
                     r.write = nullptr;
                 },
                 "read or write"},
        SRowCase{"ReaderWithoutFilter", [](lf::SExchangeFormat& r) { r.readFilter = nullptr; }, "readFilter"},
        SRowCase{"ReaderWithoutExtension", [](lf::SExchangeFormat& r) { r.readExtension = ""; },
                 "readExtension"},
        SRowCase{"WriterWithoutFilter", [](lf::SExchangeFormat& r) { r.writeFilter = ""; }, "writeFilter"},
        SRowCase{"WriterWithoutExtension", [](lf::SExchangeFormat& r) { r.writeExtension = ""; },
                 "writeExtension"},
        SRowCase{"WriterWithoutHolds", [](lf::SExchangeFormat& r) { r.writeHolds = EExportFormat::None; },
                 "writeHolds"},
        // A way the row does not go needs nothing.
        SRowCase{"ImportOnly",
                 [](lf::SExchangeFormat& r)
                 {
                     // Clearing every write field still leaves the row whole, because write is
                     // null and nothing is checked for that way.
                     r.write = nullptr;
                     r.writeFilter = "";
                     r.writeExtension = "";
                     r.writeHolds = EExportFormat::None;
                 },
                 nullptr},
        SRowCase{"ExportOnly",
                 [](lf::SExchangeFormat& r)
                 {
                     // writeHolds keeps ContentBook here; only the read side is cleared.
                     r.read = nullptr;
                     r.readFilter = "";
                     r.readExtension = "";
                 },
                 nullptr}),
    [](const testing::TestParamInfo<SRowCase>& info) { return info.param.name; });

TEST(ExchangeFormats, WriterWithoutANameRuleWritesTheTypedNameWithItsExtension)
{
    lf::SExchangeFormat row = kWhole;
    // Without a name rule, ".crd" is added when the typed name lacks it; "/b/deck.CRD" is kept as
    // typed, so the match ignores case, while ".txt" does not match and gives "/b/deck.txt.crd".
    EXPECT_EQ(lf::WrittenFileName(row, "/b/deck"), "/b/deck.crd");
    EXPECT_EQ(lf::WrittenFileName(row, "/b/deck.CRD"), "/b/deck.CRD");
    EXPECT_EQ(lf::WrittenFileName(row, "/b/deck.txt"), "/b/deck.txt.crd");
    // Once writtenName is set, its result is the file name as returned, with no ".crd" added.
    row.writtenName = Shouted;
    EXPECT_EQ(lf::WrittenFileName(row, "/b/deck"), "/b/deck.OUT");
}

} // namespace

// The font boxes' lists and typed sizes.
#include "platform/qt/FontBoxes.h"

#include <QFontDatabase>

#include <algorithm>

#include <gtest/gtest.h>

#include <optional>

// ParseFontSize trims surrounding blanks and accepts only whole numbers from 1 to 1638. Zero,
// negatives, 1639, a fraction such as "10.5", empty text and words all give no size.
TEST(FontBoxes, TypedSizesAreWholePointsInRange)
{
    const struct
    {
        const char* typed;
        std::optional<int> size;
    } cases[] = {{"12", 12},
                 {" 9 ", 9},
                 {"1", 1},
                 {"1638", 1638},
                 {"0", std::nullopt},
                 {"-4", std::nullopt},
                 {"1639", std::nullopt},
                 {"10.5", std::nullopt},
                 {"", std::nullopt},
                 {"big", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(lf::qt::ParseFontSize(QString::fromLatin1(c.typed)), c.size) << c.typed;
}

// FindFontName matches whole names without regard to case and gives the index in the list. A
// prefix such as "Dejavu" and any name looked up in an empty list give -1.
TEST(FontBoxes, NamesAreFoundWithoutRegardToCase)
{
    const QStringList names{"Arial", "DejaVu Sans", "Times"};
    EXPECT_EQ(lf::qt::FindFontName(names, "dejavu sans"), 1);
    EXPECT_EQ(lf::qt::FindFontName(names, "TIMES"), 2);
    EXPECT_EQ(lf::qt::FindFontName(names, "Dejavu"), -1);
    EXPECT_EQ(lf::qt::FindFontName({}, "Arial"), -1);
}

// A family the database does not know gets exactly QFontDatabase::standardSizes(). Every installed
// family must get a non-empty ascending list and be found again under its upper-cased name at the
// index indexOf gives it.
TEST(FontBoxes, SizesFollowTheFontAndAreAscending)
{
    // A name the database does not know gets the standard sizes.
    const QList<int> standard = QFontDatabase::standardSizes();
    EXPECT_EQ(lf::qt::FontSizesFor("No Such Font 123"), standard);
    const QStringList installed = lf::qt::InstalledFontNames();
    ASSERT_FALSE(installed.isEmpty());
    for (const QString& family : installed)
    {
        const QList<int> sizes = lf::qt::FontSizesFor(family);
        ASSERT_FALSE(sizes.isEmpty()) << family.toStdString();
        EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end())) << family.toStdString();
        EXPECT_EQ(lf::qt::FindFontName(installed, family.toUpper()), installed.indexOf(family));
    }
}

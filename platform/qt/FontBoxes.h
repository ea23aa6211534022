// What the font name and size boxes of the editing windows list and accept: the installed font families,
// the sizes a family offers, and a size typed into the size box. No widget: the boxes fill themselves
// from these.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lf::qt
{

// The largest font size the size box accepts, in points.
inline constexpr int kLargestFontSize = 1638;

// The installed font families, in the font database's order.
QStringList InstalledFontNames();

// The sizes a family offers, in points, ascending: its own sizes for a bitmap font, the standard sizes for
// a scalable font or a name the database does not know.
QList<int> FontSizesFor(const QString& family);

// The index of the family in names, compared without regard to case; -1 when it is not there.
int FindFontName(const QStringList& names, const QString& family);

// A typed size: a whole number of points from 1 to kLargestFontSize, spaces around it allowed; nothing
// for any other text.
std::optional<int> ParseFontSize(const QString& text);

} // namespace lf::qt

/*
 * Fills and checks the font boxes from Qt's font database: it lists family names, gives the point
 * sizes a family offers, finds a name without regard to case, and parses a typed size within
 * bounds.
 */
#include "platform/qt/FontBoxes.h"

#include <QFontDatabase>

#include <algorithm>

namespace lf::qt
{

QStringList InstalledFontNames()
{
    return QFontDatabase::families();
}

QList<int> FontSizesFor(const QString& family)
{
    QList<int> sizes;
    // A family the database does not know, or a scalable one, skips its own sizes and falls
    // through to the standard list below.
    if (QFontDatabase::hasFamily(family) && !QFontDatabase::isSmoothlyScalable(family))
        sizes = QFontDatabase::pointSizes(family);
    if (sizes.isEmpty())
        sizes = QFontDatabase::standardSizes();
    std::sort(sizes.begin(), sizes.end());
    // Sorting first lets std::unique drop every repeat, e.g. 8, 10, 8 becomes 8, 10.
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

int FindFontName(const QStringList& names, const QString& family)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(family, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

std::optional<int> ParseFontSize(const QString& text)
{
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    // toInt fails on text such as "12pt" or "1.5"; 0 and 1639 fail the range check.
    if (!ok || size < 1 || size > kLargestFontSize)
        return std::nullopt;
    return size;
}

} // namespace lf::qt

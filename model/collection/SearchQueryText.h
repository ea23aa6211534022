// The search of the question list's filter settings as the find box shows it.
#pragma once

#include <string>

struct SFilterOptions;

// The text that, searched with CItemsArray2::Search, puts the search of the settings in force again: the
// search text as it stands, or a problem query ("?number of correct answers=1?", then its text). Empty when
// the settings search for nothing.
std::string SearchQueryText(const SFilterOptions& options);

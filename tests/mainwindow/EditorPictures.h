// The pictures an editor holds, for the capture tests that count and decode what a capture put in.
#pragma once

#include "platform/qt/RichViewEdit.h"

#include <vector>

namespace lf::test
{

// The pictures of an editor's document, in their order.
inline std::vector<const lf::SRichItem*> PicturesOf(lf::qt::RichViewEdit& editor)
{
    std::vector<const lf::SRichItem*> pictures;
    for (const lf::SRichItem& item : editor.Document().content.items)
        if (item.IsPicture())
            pictures.push_back(&item);
    return pictures;
}

} // namespace lf::test

// The RTF reader, and our RTF writer over what it reads. Properties: no text run holds a line break or
// another control character but the tab, every run is valid UTF-8, and every item's style exists in the
// sheet (a text run's text style, every item's paragraph style); what the reader made, written by our writer
// and read again, has the same text and is written as the same bytes (sizes, empty lines and runs survive our
// own round trip).
#include "platform/richtext/PlainText.h"
#include "platform/richtext/RtfExport.h"
#include "platform/richtext/RtfImport.h"
#include "platform/sys/Utf8Text.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>

namespace
{

lf::RichDocument Read(const std::string& rtf)
{
    lf::RichDocument doc(lf::RichStyleSheet::Default());
    lf::ImportRtf(rtf, doc);
    for (const lf::SRichItem& item : doc.content.items)
    {
        if (item.text.find_first_of("\r\n") != std::string::npos)
            lf::fuzz::Fail("a text run holds a line break");
        if (!lf::sys::IsValidUtf8(item.text))
            lf::fuzz::Fail("a text run is not valid UTF-8");
        if (std::any_of(item.text.begin(), item.text.end(),
                        [](char c) { return c >= 0 && c < 0x20 && c != '\t'; }))
            lf::fuzz::Fail("a text run holds a control character");
        if ((item.IsText() && !doc.styles.HasTextStyle(item.styleNo)) ||
            !doc.styles.HasParaStyle(item.paraNo))
            lf::fuzz::Fail("an item names a style the sheet does not have");
    }
    return doc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const lf::RichDocument doc = Read(std::string(reinterpret_cast<const char*>(data), size));
    const std::string once = lf::WriteRtf(doc);
    const lf::RichDocument again = Read(once);
    if (lf::RichPlainText(again.content) != lf::RichPlainText(doc.content))
        lf::fuzz::Fail("the text changed through our writer and reader");
    if (lf::WriteRtf(again) != once)
        lf::fuzz::Fail("write, read and write again gave other bytes");
    return 0;
}

// The RTF reader; property: no text run holds a line break, every run is valid UTF-8, and every item's
// style exists in the sheet.
#include "platform/richtext/PlainText.h"
#include "platform/richtext/RtfImport.h"
#include "platform/sys/Utf8Text.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string rtf(reinterpret_cast<const char*>(data), size);
    lf::RichDocument doc(lf::RichStyleSheet::Default());
    lf::ImportRtf(rtf, doc);
    for (const lf::SRichItem& item : doc.content.items)
    {
        if (item.text.find_first_of("\r\n") != std::string::npos)
            lf::fuzz::Fail("a text run holds a line break");
        if (!lf::sys::IsValidUtf8(item.text))
            lf::fuzz::Fail("a text run is not valid UTF-8");
        if (!doc.styles.HasTextStyle(item.styleNo) || !doc.styles.HasParaStyle(item.paraNo))
            lf::fuzz::Fail("an item names a style the sheet does not have");
    }
    lf::RichPlainText(doc.content);
    return 0;
}

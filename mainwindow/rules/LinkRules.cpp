/*
 * Turns the link rules into plain code over a style sheet, strings and the file system. A run's
 * jump twin, or its plain version, is a changed copy of a model style that FindOrAddTextStyle
 * matches or appends. Typed words are tested against the shared web prefixes or a mail shape. The
 * dialog setups and refusals compare against the proposal constants of the header. DecideLinkJump
 * uses the same prefixes, then resolves and checks a file before choosing to play it, open it or
 * refuse it.
 */
#include "mainwindow/rules/LinkRules.h"

#include "model/support/Folders.h"
#include "platform/sys/PathText.h"
#include "platform/sys/TextCase.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace lf::links
{

namespace
{

// The style a new twin is copied from: the one asked for, or style 0 for a number outside the sheet.
const SRichTextStyle* ModelStyle(const RichStyleSheet& sheet, int style)
{
    // A number outside the sheet falls back to style 0; an empty sheet yields null, which both
    // callers return as -1.
    if (sheet.HasTextStyle(style))
        return &sheet.textStyles[static_cast<std::size_t>(style)];
    return sheet.HasTextStyle(0) ? &sheet.textStyles[0] : nullptr;
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    // The error_code overload makes a missing or unreadable path give false instead of throwing;
    // an empty path gives false before the file system is asked.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

constexpr std::array<std::string_view, 5> kWebPrefixes = {"http://", "https://", "ftp://", "www.", "mailto:"};

} // namespace

int JumpStyleOf(RichStyleSheet& sheet, int style)
{
    const SRichTextStyle* model = ModelStyle(sheet, style);
    if (!model)
        return -1;
    // The copy keeps the model's other attributes, so an equal twin already in the sheet is found
    // again instead of a duplicate being appended.
    SRichTextStyle twin = *model;
    twin.color = kJumpColour;
    twin.underline = true;
    twin.jump = true;
    return sheet.FindOrAddTextStyle(twin);
}

int ConvertURLStyle(RichStyleSheet& sheet, int oldStyle, bool toHypertext)
{
    const SRichTextStyle* model = ModelStyle(sheet, oldStyle);
    if (!model)
        return -1;
    SRichTextStyle twin = *model;
    twin.jump = toHypertext;
    twin.underline = toHypertext;
    twin.color = toHypertext ? kJumpColour : kPlainLinkColour;
    return sheet.FindOrAddTextStyle(twin);
}

bool EndsAddressWord(char32_t typed)
{
    return typed == U' ' || typed == U'\r' || typed == U'\n' || typed == U'\t' || typed == U';' ||
           typed == U',';
}

std::size_t AddressLengthOf(std::string_view word)
{
    // Closing punctuation after an address belongs to the sentence.
    while (!word.empty() &&
           (word.back() == '.' || word.back() == ')' || word.back() == '!' || word.back() == '?'))
        word.remove_suffix(1);
    if (word.empty())
        return 0;
    for (std::string_view prefix : kWebPrefixes)
        if (word.size() > prefix.size() && lf::sys::StartsWithNoCase(word, prefix))
            return word.size();
    // name@domain.tld, the domain dotted with something on each side of its last dot.
    const std::size_t at = word.find('@');
    // The word needs exactly one "@", and not as its first character.
    if (at == std::string_view::npos || at == 0 || word.find('@', at + 1) != std::string_view::npos)
        return 0;
    const std::size_t dot = word.rfind('.');
    if (dot == std::string_view::npos || dot < at + 2 || dot + 1 >= word.size())
        return 0;
    return word.size();
}

std::string AddressTargetOf(std::string_view word)
{
    const std::size_t length = AddressLengthOf(word);
    if (length == 0)
        return {};
    const std::string_view address = word.substr(0, length);
    for (std::string_view prefix : kWebPrefixes)
        if (lf::sys::StartsWithNoCase(address, prefix))
            return std::string(address);
    return "mailto:" + std::string(address);
}

SLinkDialogSetup NewLinkSetup(bool voice, bool hasSelection)
{
    SLinkDialogSetup setup;
    setup.voice = voice;
    setup.shown = hasSelection ? kSelected : voice ? kNewVoice : kNewLink;
    setup.link = voice ? kPressRecord : kWebProposal;
    setup.caption = voice ? "Edit Voice File" : "Edit Hyperlink";
    setup.linkLabel = voice ? "Voice File:" : "Link:";
    setup.shownLabel = "Display:";
    setup.shownEditable = !hasSelection;
    return setup;
}

SLinkDialogSetup EditLinkSetup(const std::string& tag, const std::string& text, bool picture, bool voice)
{
    SLinkDialogSetup setup;
    setup.voice = voice;
    setup.link = tag;
    setup.shown = picture ? kImage : text;
    setup.caption = voice ? "Edit Voice File" : "Edit Hyperlink";
    setup.linkLabel = voice ? "Voice File:" : "Link:";
    setup.shownLabel = "Display:";
    setup.shownEditable = !picture;
    return setup;
}

const char* RefusalOfLink(const std::string& link, bool recordButtonShown)
{
    // Any link other than an empty one or the two proposal texts is accepted.
    if (!link.empty() && link != kPressRecord && link != kWebProposal)
        return nullptr;
    return recordButtonShown ? kNeedLinkOrRecording : kNeedLink;
}

const char* RecordPrefixOf(EView view)
{
    switch (view)
    {
    case EView::Question:
        return "q";
    case EView::Answers:
        return "a";
    default:
        return "x";
    }
}

std::string NewRecordingName(const std::string& mediaFolder, const std::string& bookName,
                             const std::string& itemID, const std::string& prefix)
{
    return MakeUniqueMediaFileName(mediaFolder, bookName, itemID, prefix, ".wav");
}

bool IsVoiceFileName(const std::string& name)
{
    bool web = false;
    // A name that IsSoundOrVideoFile accepts but flags through web is not a voice file.
    return IsSoundOrVideoFile(name, &web) && !web;
}

std::string UnsupportedFormatText(const std::string& name)
{
    return "Format '" + lf::sys::UpperCase(lf::sys::ExtensionOf(name)) + "' is not supported";
}

bool IsDocumentFileName(const std::string& name)
{
    static constexpr std::array<std::string_view, 16> kDocuments = {
        ".pdf", ".txt",  ".rtf", ".doc",  ".docx", ".odt", ".ods",  ".odp",
        ".xls", ".xlsx", ".ppt", ".pptx", ".csv",  ".htm", ".html", ".epub"};
    // The extension is lower-cased first, so ".PDF" matches ".pdf".
    const std::string extension = lf::sys::AsciiLower(lf::sys::ExtensionOf(name));
    for (std::string_view known : kDocuments)
        if (extension == known)
            return true;
    return false;
}

SLinkJump DecideLinkJump(const std::string& target, const std::string& bookFileName)
{
    if (target.empty())
        return {};
    // Web and mail addresses go to the opener as they stand; a "file://" address names a file.
    for (std::string_view prefix : kWebPrefixes)
        if (lf::sys::StartsWithNoCase(target, prefix))
            return {ELinkJump::Open, target};
    std::string file = target;
    if (lf::sys::StartsWithNoCase(file, "file://"))
        file = file.substr(7);
    else if (lf::sys::IsWebAddress(file))
        return {ELinkJump::Refuse, target}; // another scheme
    // Play and Open return the file name as it stands after resolution against the book; Refuse
    // returns the target as given.
    ResolveMediaFileName(file, bookFileName);
    if (!FileExists(file))
        return {ELinkJump::Refuse, target};
    // Voice files are checked before the media test, so an accepted sound file plays instead of
    // being opened.
    if (IsVoiceFileName(file))
        return {ELinkJump::Play, file};
    if (IsMediaFileName(file) || IsDocumentFileName(file))
        return {ELinkJump::Open, file};
    return {ELinkJump::Refuse, target};
}

} // namespace lf::links

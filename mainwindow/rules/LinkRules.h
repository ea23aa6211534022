// Hyperlinks and voice links without widgets: the jump twin of a text style, the address words that
// typing turns into links, the link dialog's proposals and refusals, the name a recording gets, and what
// following a link does.
#pragma once

#include "model/support/ModelTypes.h"
#include "platform/richtext/RichStyleSheet.h"

#include <string>
#include <string_view>

namespace lf::links
{

// Pure blue as a Windows colour value (bytes blue-green-red).
inline constexpr RichColor kJumpColour = 0xFF0000;
// The system colour of window text, which a style loses its link to.
inline constexpr RichColor kPlainLinkColour = 0x80000008;

// The jump twin of a text style: a copy coloured pure blue, underlined and marked as a jump; the number of
// an equal style in the sheet, or of the copy appended (non-standard). A number outside the sheet takes
// style 0 as its model. -1 for an empty sheet.
int JumpStyleOf(RichStyleSheet& sheet, int style);
// The style a run takes when it becomes a link (toHypertext) or stops being one: a copy with the jump mark
// set to the flag, underlined and pure blue, or without underline in the window-text colour; an equal
// style of the sheet or the copy appended. -1 for an empty sheet.
int ConvertURLStyle(RichStyleSheet& sheet, int oldStyle, bool toHypertext);

// The characters after which the word before the caret may become a link: space, Enter, Tab, ";" and ",".
bool EndsAddressWord(char32_t typed);
// The link target of a typed word, or empty when the word is no address: web addresses ("http://",
// "https://", "ftp://", "www.") and mail addresses ("mailto:", or a name with "@" and a dotted domain,
// which becomes "mailto:" + the word). A trailing "." or ")" is not part of the address.
std::string AddressTargetOf(std::string_view word);
// The length of the address part of a word as AddressTargetOf reads it (0 for no address).
std::size_t AddressLengthOf(std::string_view word);

// --- The link dialog ---

inline constexpr const char* kNewLink = "New link";
inline constexpr const char* kNewVoice = "New voice";
inline constexpr const char* kSelected = "<selected>";
inline constexpr const char* kImage = "<image>";
inline constexpr const char* kPressRecord = "<Press record button.>";
inline constexpr const char* kWebProposal = "http://";
inline constexpr const char* kNeedLink = "Please fill-in the Link field.";
inline constexpr const char* kNeedLinkOrRecording =
    "Please fill-in the Link field or record a new voice file.";
inline constexpr const char* kSaveBookFirst =
    "We recommend keeping your files in the book folder or subfolders,\nto make it easy to find and share "
    "your "
    "study materials! \n\nPlease save the book first, and then select the image again.";
inline constexpr const char* kOutsideBookFolder =
    "We recommend keeping your files in the book folder or subfolders,\nto make it easy to find and share "
    "books!\n\nPress Ignore that disable this message in future for current session.";
inline constexpr const char* kMediaFilter = "Audio(*.mp3;*.wav;*.ogg)|*.mp3;*.wav;*.ogg|Video(*.avi)|*.avi";
inline constexpr const char* kUnknownError = "Unknown error.";
inline constexpr const char* kReadItemFailedLog =
    "TTm_MainFrm::EditHyperlink - Unknown ERROR! m_pActiveRichEdit->RVData->GetTextInfo(m_pActiveRichEdit->"
    "CurItemNo, tmpText, tmpInt);";

// What the dialog shows for one command.
struct SLinkDialogSetup
{
    std::string link;
    std::string shown;
    std::string caption;
    std::string linkLabel;
    std::string shownLabel;
    bool voice = false;
    bool shownEditable = true;
};
// Adding a link: the proposals of the voice or web mode; with a selection the shown text is the selection
// and cannot be edited.
SLinkDialogSetup NewLinkSetup(bool voice, bool hasSelection);
// Editing an item's link: its tag and text ("<image>" for a picture, whose text cannot be edited).
SLinkDialogSetup EditLinkSetup(const std::string& tag, const std::string& text, bool picture, bool voice);
// The warning that keeps the dialog open on OK, or null when the link can be taken: an empty link, or one
// that is still a proposal.
const char* RefusalOfLink(const std::string& link, bool recordButtonShown);

// The prefix of a recording's name by the view it is made from: "q" question, "a" answers, "x" otherwise.
const char* RecordPrefixOf(EView view);
// The file of a new recording in the media folder: book_item_prefix_n.wav with the first n from 1 whose
// file does not exist (empty parts are left out).
std::string NewRecordingName(const std::string& mediaFolder, const std::string& bookName,
                             const std::string& itemID, const std::string& prefix);

// Whether a file name is a sound or video file the link dialog accepts (".MP3", ".WAV", ".OGG", ".AVI").
bool IsVoiceFileName(const std::string& name);
// The unsupported-format warning for a chosen file: "Format '" + the upper-cased extension + "' is not
// supported".
std::string UnsupportedFormatText(const std::string& name);

// --- Following a link ---

enum class ELinkJump
{
    Nothing, // empty target
    Play,    // an existing sound or video file: plays in the question pane
    Open,    // a web or mail address, or an existing media or document file: the desktop opener
    Refuse,  // anything else: a log line and a beep
};
struct SLinkJump
{
    ELinkJump action = ELinkJump::Nothing;
    std::string target; // what is played or opened: the resolved file, or the address unchanged
};
// What following a link does. Stored file names are resolved against the open book (bookFileName); only
// web and mail addresses and existing files of a media or document type leave the program.
SLinkJump DecideLinkJump(const std::string& target, const std::string& bookFileName);
// Whether a file name has a document type the desktop may open (text, office, PDF and web pages).
bool IsDocumentFileName(const std::string& name);

} // namespace lf::links

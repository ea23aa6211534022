// The book with embedded media (".lnf4"): the native book plus a `Contents` section that carries every
// picture, sound and linked file its questions use as hexadecimal text, so a book and its media travel as
// one file. Reading puts the files back into the open book's media folder before the questions are read.
//
// Every file travels under a name inside the media folder: a name that keeps to the folder travels as it
// is; a file named by a full path (chosen outside the book's folder) or by a name leading out of the folder
// travels under its file name, made unique among the book's names, and the written questions name it so.
// Reading places a name that would lead outside the media folder by its last part, the same way.
#include "model/storage/Datastorage.h"

#include "model/storage/NativeBook.h"

#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/storage/XmlUtils.h"
#include "model/support/Folders.h"
#include "model/support/Log.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/PathText.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/Utf8Text.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{

using lf::sys::PathBelowFolder;

// A name worth embedding: a picture, sound or video file that is not a web address. Any other name is a
// local file, wherever it lies.
bool IsEmbeddableName(const std::string& name)
{
    return !name.empty() && !lf::sys::IsWebAddress(name) && IsMediaFileName(name);
}

bool CollectItemFileNames(CBaseItem* item, CStringArray& names)
{
    names.Add(item->GetImageToDisplay());
    names.Add(item->GetAudioFileName());
    CollectLinkedFileNames(item->GetQuestionText(), names);
    CollectLinkedFileNames(item->GetGeneralFeedback(), names);
    if (auto* calculated = item->GetCalculated())
    {
        // The answer of a calculated question is a formula, not a rich text.
        for (std::int32_t i = 0; i < calculated->GetAnswerCount(); ++i)
        {
            SCalculatedAnswerItem* answer = nullptr;
            if (!calculated->GetCalculatedAnswer(i, answer) || !answer)
                return false;
            CollectLinkedFileNames(answer->Feedback, names);
        }
    }
    else
    {
        for (std::int32_t i = 0; i < item->GetAnswerCount(); ++i)
        {
            SAnswerItem* answer = nullptr;
            if (!item->GetAnswer(i, answer) || !answer)
                return false;
            CollectLinkedFileNames(answer->Feedback, names);
            CollectLinkedFileNames(answer->AnswerText, names);
        }
    }
    if (auto* choice = dynamic_cast<CMultipleChoiceItem*>(item))
    {
        CollectLinkedFileNames(choice->GetFeedbackForAnyCorrectResponse(), names);
        CollectLinkedFileNames(choice->GetFeedbackForAnyPartiallyCorrectResponse(), names);
        CollectLinkedFileNames(choice->GetFeedbackForAnyIncorrectResponse(), names);
    }
    else if (auto* trueFalse = dynamic_cast<CTrueFalseItem*>(item))
    {
        CollectLinkedFileNames(trueFalse->GetFeedbackForTheResponseTrue(), names);
        CollectLinkedFileNames(trueFalse->GetFeedbackForTheResponseFalse(), names);
    }
    return true;
}

// Every embeddable name of the book (items deleted for good included), sorted byte-wise without exact
// repeats; names differing in letter case are distinct files on disk and are both kept.
bool CollectContentFileNames(const CItemsArray2* items, std::vector<std::string>& result)
{
    CStringArray names;
    for (std::int32_t i = 0; i < items->GetCount(); ++i)
    {
        if (CBaseItem* item = items->GetItem(i); item && !CollectItemFileNames(item, names))
            return false;
    }
    result.clear();
    for (std::int32_t i = 0; i < names.GetSize(); ++i)
    {
        if (IsEmbeddableName(names[i]))
            result.push_back(names[i]);
    }
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return true;
}

// What a place of the media folder holds for the open book.
enum class EPlaceState
{
    Free,
    Taken,
    Unreadable, // it cannot be looked at: a name too long, a folder this user may not enter, a loop of links
};

// The first free one of a name's numbered twins: "_1", "_2", ... put before its extension ("a.png" ->
// "a_1.png", "pics/a.png" -> "pics/a_1.png"), counting on from next, which is left at the number after the
// last one tried. The places of the exported files and of files moved aside on import are named alike.
// Empty when a twin cannot be looked at (its longer twins would fare no better) or none of maxTries is
// free.
std::string FreeNumberedName(const std::string& name, std::int64_t& next,
                             const std::function<EPlaceState(const std::string&)>& look,
                             std::int64_t maxTries = std::numeric_limits<std::int64_t>::max())
{
    const std::string stem = lf::sys::WithoutExtension(name);
    const std::string extension = lf::sys::ExtensionOf(name);
    for (std::int64_t tries = 0; tries < maxTries; ++tries)
    {
        std::string candidate = stem + "_" + lf::sys::NumberText(next++) + extension;
        switch (look(candidate))
        {
        case EPlaceState::Free:
            return candidate;
        case EPlaceState::Taken:
            break;
        case EPlaceState::Unreadable:
            return {};
        }
    }
    return {};
}

// The names that do not keep to the media folder and are placed (travels tells which), each with the name
// of its place: its last part, or that part with "_1", "_2", ... before the extension where another name
// of the list already has the place. Names that keep to the folder keep theirs; letter case does not make
// two places, so the copy also holds on a file system that ignores it.
//
// A book may hold thousands of names with one last part ("/d1/a.png", "/d2/a.png", ...). A place once
// taken stays taken, so the numbers a last part has tried are not tried again: each last part (folded,
// as the places are compared) remembers the next number to try, and the names are placed in time linear
// in their count, under the same places as when every name counted from 1.
std::map<std::string, std::string> PlaceNamesInFolder(const std::vector<std::string>& names,
                                                      const std::function<bool(const std::string&)>& travels)
{
    std::unordered_set<std::string> taken;
    for (const std::string& name : names)
    {
        if (const std::string path = PathBelowFolder(name); !path.empty())
            taken.insert(lf::sys::FoldCase(path));
    }
    // For a last part whose own place was taken: every number below the one kept here is taken too.
    // Folding works character by character and makes no ".", so the folded last part tells the folded
    // form of each numbered place.
    std::unordered_map<std::string, std::int64_t> nextNumber;
    std::map<std::string, std::string> places;
    for (const std::string& name : names)
    {
        if (!PathBelowFolder(name).empty() || places.contains(name) || !travels(name))
            continue;
        const std::string last = lf::sys::PlaceBelowFolder(name);
        if (last.empty())
            continue;
        std::string place = last;
        std::string folded = lf::sys::FoldCase(last);
        if (taken.contains(folded))
        {
            // The places are all in memory, so a free one is always found.
            place = FreeNumberedName(last, nextNumber.try_emplace(folded, 1).first->second,
                                     [&taken](const std::string& candidate) {
                                         return taken.contains(lf::sys::FoldCase(candidate))
                                                    ? EPlaceState::Taken
                                                    : EPlaceState::Free;
                                     });
            folded = lf::sys::FoldCase(place);
        }
        taken.insert(std::move(folded));
        places.emplace(name, place);
    }
    return places;
}

// Makes a question of a book document name its media by the names they travel under: the picture, the
// sound and the files linked from every rich text of the question. The walk is the library's own, which
// keeps no stack of its own however deep a crafted file nests.
class CMediaRenamer final : public pugi::xml_tree_walker
{
public:
    explicit CMediaRenamer(const std::map<std::string, std::string>& renames) : m_Renames(renames) {}

    void RenameFields(pugi::xml_node question) const
    {
        for (const char* field : {"ImageToDisplay", "AudioFileName"})
        {
            pugi::xml_attribute attribute = question.attribute(field);
            if (const auto renamed = m_Renames.find(attribute.value());
                attribute && renamed != m_Renames.end())
                attribute.set_value(renamed->second.c_str(), renamed->second.size());
        }
    }

    bool for_each(pugi::xml_node& node) override
    {
        if (node.type() != pugi::node_cdata && node.type() != pugi::node_pcdata)
            return true;
        const std::string text = node.value();
        if (std::string renamed = RenameLinkedFileNames(text, m_Renames); renamed != text)
            node.set_value(renamed.c_str(), renamed.size());
        return true;
    }

private:
    const std::map<std::string, std::string>& m_Renames;
};

void RenameMediaInQuestion(pugi::xml_node question, const std::map<std::string, std::string>& renames)
{
    CMediaRenamer renamer(renames);
    renamer.RenameFields(question);
    question.traverse(renamer);
}

void RenameMediaInQuestions(pugi::xml_node root, const std::map<std::string, std::string>& renames)
{
    if (renames.empty())
        return;
    for (pugi::xml_node question : root.child("Questions").children("Question"))
        RenameMediaInQuestion(question, renames);
}

// One file the book carries: the name it is stored under and the file its bytes are read from.
struct STravellingFile
{
    std::string storedName;
    std::string path;
};

struct SContentPlan
{
    std::vector<STravellingFile> files; // in byte order of the stored names
    std::map<std::string, std::string> renames;
};

// Which of the book's names travel and under which names. A name that keeps to the media folder travels
// as it is when its file is found; a local file named any other way travels under a place of its own.
SContentPlan PlanContents(const std::vector<std::string>& names, const std::string& bookFileName)
{
    const auto fileOf = [&bookFileName](const std::string& name)
    {
        std::string path = name;
        ResolveMediaFileName(path, bookFileName);
        // A drive path written on another system is kept, and names no file here.
        std::error_code error;
        return !path.empty() && path.front() == '/' && std::filesystem::is_regular_file(path, error)
                   ? path
                   : std::string();
    };
    SContentPlan plan;
    plan.renames =
        PlaceNamesInFolder(names, [&fileOf](const std::string& name) { return !fileOf(name).empty(); });
    for (const std::string& name : names)
    {
        const auto renamed = plan.renames.find(name);
        if (renamed == plan.renames.end() && PathBelowFolder(name).empty())
            continue;
        if (std::string path = fileOf(name); !path.empty())
            plan.files.push_back({renamed == plan.renames.end() ? name : renamed->second, std::move(path)});
    }
    std::sort(plan.files.begin(), plan.files.end(),
              [](const STravellingFile& a, const STravellingFile& b) { return a.storedName < b.storedName; });
    return plan;
}

// A place of the media folder as the open book sees it, and the entry found there.
struct SPlaceLook
{
    EPlaceState state = EPlaceState::Free;
    std::string path;   // Taken: what the open book has under the name; Unreadable: what could not be seen
    std::string reason; // Unreadable: why
};

// Whether a place of the media folder is the open book's. It is when anything lies there, and when the
// open book finds a file under that name elsewhere (its questions show a file beside the book when the
// media folder lacks it); a file written there would then change the picture those questions show.
SPlaceLook LookAtPlace(const std::string& folder, const std::string& place, const std::string& bookFileName)
{
    std::string resolved = MakeStoredMediaName(place);
    ResolveMediaFileName(resolved, bookFileName);
    for (const std::string& path : {lf::sys::JoinPath(folder, place), resolved})
    {
        std::error_code error;
        const std::filesystem::file_type type = std::filesystem::symlink_status(path, error).type();
        if (type == std::filesystem::file_type::none)
            return {EPlaceState::Unreadable, path, error.message()};
        if (type != std::filesystem::file_type::not_found)
            return {EPlaceState::Taken, path, {}};
    }
    return {};
}

// A free name is looked for among this many numbered twins of a taken one; a folder that holds them all is
// no folder a user made.
constexpr std::int64_t kMaxFreeNameTries = 10000;
// The skipped files a warning names one by one; the log names every one.
constexpr std::size_t kMaxNamesInWarning = 20;

// The warning after an import that left files out, naming each with the reason.
std::string SkippedContentWarning(const std::string& folder,
                                  const std::vector<std::pair<std::string, std::string>>& skipped)
{
    std::string text =
        "Some pictures and sounds of the imported book could not be put into the media folder " + folder +
        " and were left out; the imported questions show none in their place:";
    for (std::size_t i = 0; i < skipped.size() && i < kMaxNamesInWarning; ++i)
        text += "\n" + lf::sys::NameToShow(skipped[i].first) + " (" + skipped[i].second + ")";
    if (skipped.size() > kMaxNamesInWarning)
        text += "\nand " +
                lf::sys::NumberText(static_cast<std::int64_t>(skipped.size() - kMaxNamesInWarning)) +
                " more, which the log names.";
    return text;
}

} // namespace

// --- Writer ---

std::string CDataStorage::ContentBookFileName(const std::string& fileName, bool keepName)
{
    if (keepName || (fileName.size() > 5 && lf::sys::EndsWithNoCase(fileName, ".lnf4")))
        return fileName;
    return fileName + ".lnf4";
}

bool CDataStorage::SaveWithContentXML(const std::string& fileName, CItemsArray2* items, bool clearModified,
                                      bool keepName)
{
    if (fileName.empty() || !items)
        return false;
    WriteLog("CDataStorage::SaveWithContentXML, File name - " + fileName, ELogLevel::File);

    const std::string target = ContentBookFileName(fileName, keepName);
    ShowStatus("Start save book...");

    std::vector<std::string> names;
    if (!CollectContentFileNames(items, names))
    {
        WriteLog("CDataStorage::SaveWithContentXML - an answer could not be read, the book is not written");
        ShowStatus("");
        return false;
    }
    const SContentPlan plan = PlanContents(names, m_FileName);
    // Each file is read, turned into its `Content` and printed on its own after the questions, so only one
    // file's bytes are held at a time.
    const auto writeContents = [this, &plan](pugi::xml_writer& writer)
    {
        constexpr unsigned kFormat = pugi::format_indent | pugi::format_no_declaration;
        pugi::xml_document part;
        bool any = false;
        for (const STravellingFile& file : plan.files)
        {
            part.reset();
            if (!AppendPathAsHexElement("Content", file.storedName, file.path, part))
                continue;
            if (!any)
                writer.write("\t<Contents>\n", 12);
            any = true;
            // A file's name may hold a character that its question's reference to it holds as U+FFFD.
            lf::sys::KeepToCharactersXmlHolds(part);
            part.first_child().print(writer, "\t", kFormat, pugi::encoding_utf8, 2);
            PumpEvents();
        }
        if (any)
            writer.write("\t</Contents>\n", 13);
        else
            writer.write("\t<Contents />\n", 14);
        return true;
    };
    // The copy names each file as it travels; the open book keeps its own names.
    std::function<void(pugi::xml_node)> renameMedia;
    if (!plan.renames.empty())
        renameMedia = [&plan](pugi::xml_node question) { RenameMediaInQuestion(question, plan.renames); };
    if (!WriteNativeBookFile(target, items, "CDataStorage::SaveWithContentXML", writeContents, Progress(),
                             renameMedia))
    {
        ShowStatus("");
        return false;
    }
    if (clearModified)
        items->SetModified(false);
    ShowStatus("Book saved.");
    return true;
}

bool CDataStorage::SaveContentsToXML(pugi::xml_node root, CItemsArray2* items)
{
    std::vector<std::string> names;
    if (!items || !CollectContentFileNames(items, names))
        return false;
    const SContentPlan plan = PlanContents(names, m_FileName);
    pugi::xml_node contents = root.append_child("Contents");
    for (const STravellingFile& file : plan.files)
        AppendPathAsHexElement("Content", file.storedName, file.path, contents);
    RenameMediaInQuestions(root, plan.renames);
    return true;
}

// --- Reader ---

bool CDataStorage::LoadWithContentXML(const std::string& fileName, CItemsArray2* items,
                                      std::int32_t categoryOffset, bool replace)
{
    WriteLog("CDataStorage::LoadWithContentXML, File name - " + fileName, ELogLevel::File);
    std::error_code error;
    if (!items || !std::filesystem::exists(fileName, error))
    {
        ShowStatus("");
        return false;
    }
    ShowStatus("Start load book...");
    pugi::xml_document doc;
    const bool parsed = LoadXmlFile(doc, fileName, kBookParseOptions);
    // The media go first, and only for a book the reader accepts; their text is dropped from the document
    // before the questions are read, so the hexadecimal copy of the media is not held meanwhile.
    if (parsed)
    {
        pugi::xml_node root = doc.child("Lernfold");
        const std::int32_t version = ReadNativeBookVersion(root);
        if (root && version >= 1)
        {
            LoadContentsFromXML(root, items, version);
            root.remove_child("Contents");
        }
    }
    return ReadParsedNativeBook(doc, parsed, items, {.categoryOffset = categoryOffset, .replace = replace},
                                Progress());
}

bool CDataStorage::LoadContentsFromXML(pugi::xml_node root, CItemsArray2* items, std::int32_t version)
{
    (void)items;
    (void)version;
    const pugi::xml_node contents = root.child("Contents");
    if (!contents)
        return true;
    // Without a file name the open book has no media folder; the files would otherwise land in whatever
    // the working folder happens to be.
    const std::string folder = GetBookMediaFolder(m_FileName);
    if (folder.empty())
    {
        WriteLog("CDataStorage::LoadContentsFromXML - the open book has no file name, media are not written",
                 ELogLevel::Fault);
        return true;
    }
    std::vector<std::string> names;
    for (pugi::xml_node content : contents.children("Content"))
        names.push_back(content.attribute("FileName").value());
    // A name that would lead outside the media folder is placed inside it by its last part, and the
    // questions read next name the file there.
    const std::map<std::string, std::string> places =
        PlaceNamesInFolder(names, [](const std::string&) { return true; });
    const auto placeOf = [&places](const std::string& name)
    {
        const auto placed = places.find(name);
        return placed != places.end() ? placed->second : PathBelowFolder(name);
    };
    // The places the book's own files take: a file moved aside for a clash takes none of them.
    std::unordered_set<std::string> reserved;
    for (const std::string& name : names)
        reserved.insert(lf::sys::FoldCase(placeOf(name)));
    const auto lookAt = [this, &reserved, &folder](const std::string& candidate)
    {
        return reserved.contains(lf::sys::FoldCase(candidate))
                   ? EPlaceState::Taken
                   : LookAtPlace(folder, candidate, m_FileName).state;
    };
    std::unordered_map<std::string, std::int64_t> nextNumber;
    std::map<std::string, std::string> renames = places;
    // The files left out, each with the reason the warning gives.
    std::vector<std::pair<std::string, std::string>> skipped;
    // The names a file came in under: a name given twice is left out only when no copy of it came in.
    std::unordered_set<std::string> cameIn;
    const auto skip =
        [&skipped](const std::string& name, const std::string& reason, const std::string& logged)
    {
        WriteLog("CDataStorage::LoadContentsFromXML - Content skipped, " + logged + ": " + name,
                 ELogLevel::Fault);
        skipped.emplace_back(name, reason);
    };
    for (pugi::xml_node content : contents.children("Content"))
    {
        PumpEvents();
        const std::string name = content.attribute("FileName").value();
        const std::string hex = content.first_child().value();
        std::string place = placeOf(name);
        if (places.contains(name))
            WriteLog(
                "CDataStorage::LoadContentsFromXML - Content placed by its file name, its stored name leads "
                "outside the media folder: " +
                    name + " -> " + place,
                ELogLevel::Fault);
        if (place.empty())
        {
            skip(name, "the name names no file", "its name names no file");
            continue;
        }
        // An empty file travels as an empty text.
        std::string bytes;
        if (!hex.empty() && !HexTextToBytes(hex, bytes))
        {
            skip(name, "not a file's bytes", "not hexadecimal text");
            continue;
        }
        // A name the open book already has a file under belongs to the open book, in the media folder or
        // beside the book. The same bytes are used as they are; other bytes stay untouched, and the
        // incoming file takes a free name that its questions then use.
        const SPlaceLook look = LookAtPlace(folder, place, m_FileName);
        if (look.state == EPlaceState::Unreadable)
        {
            skip(name, look.reason, "its place cannot be looked at (" + look.path + ": " + look.reason + ")");
            continue;
        }
        // An empty file has nothing to restore where the open book has nothing of that name. Where it has,
        // the empty file is another picture like any other: the questions must not show the open book's.
        if (look.state == EPlaceState::Free && bytes.empty())
        {
            cameIn.insert(name);
            continue;
        }
        if (look.state == EPlaceState::Taken)
        {
            std::string present;
            if (lf::sys::ReadWholeFile(look.path, present) && present == bytes)
            {
                cameIn.insert(name);
                continue;
            }
            const std::string clashing = place;
            place = FreeNumberedName(place, nextNumber.try_emplace(lf::sys::FoldCase(place), 1).first->second,
                                     lookAt, kMaxFreeNameTries);
            if (place.empty())
            {
                skip(name, "another file has its name, and no free name was found",
                     "the open book has another file named " + clashing +
                         " and no free name is left beside it");
                continue;
            }
            reserved.insert(lf::sys::FoldCase(place));
            std::string stored = MakeStoredMediaName(place);
            renames[name] = stored;
            WriteLog(
                "CDataStorage::LoadContentsFromXML - Content written under a free name, the open book has "
                "another file named " +
                    clashing + ": " + name + " -> " + stored,
                ELogLevel::Fault);
        }
        // A name with folders keeps them below the media folder, where the questions look for the file.
        const std::size_t slash = place.rfind('/');
        if (slash != std::string::npos)
            CreateFolder(folder + place.substr(0, slash));
        if (std::string error; !lf::sys::WriteFileAtomically(lf::sys::JoinPath(folder, place), bytes, &error))
            skip(name, "cannot be written", "not writable (" + error + ")");
        else
            cameIn.insert(name);
    }
    // A question keeping the name of a file left out would show whatever the open book has under that
    // name, in its media folder or beside it: the name is emptied, and the question shows no picture.
    for (const auto& [name, reason] : skipped)
        if (!cameIn.contains(name))
            renames[name].clear();
    if (!skipped.empty())
        ShowWarning(SkippedContentWarning(folder, skipped));
    RenameMediaInQuestions(root, renames);
    return true;
}

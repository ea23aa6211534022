// The book with embedded media; properties: reading writes nothing outside the book's media folder, leaves
// the pictures the open book shows (one beside its file, one in its media folder) as they were, a question
// read shows the picture its book carries and never the open book's picture of that name, and the book read,
// written again with its media, stores every file under a name inside the media folder.
#include "model/items/Datatypes.h"
#include "model/storage/Datastorage.h"
#include "model/storage/NativeBook.h"
#include "model/storage/XmlUtils.h"
#include "model/support/Folders.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/PathText.h"
#include "tests/fuzz/FuzzSupport.h"

#include <pugixml.hpp>

#include <filesystem>
#include <iterator>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace
{

// What a stored name of the book shows: the bytes of its file, or nothing when it names none.
std::optional<std::string> ShownBytes(const std::string& storedName, const std::string& book)
{
    std::string path = storedName;
    ResolveMediaFileName(path, book);
    std::string bytes;
    if (path.empty() || !lf::sys::ReadWholeFile(path, bytes))
        return std::nullopt;
    return bytes;
}

// Each question of the input whose picture the input carries under that very name, once, shows the
// carried bytes once read: as they came, or none where the picture was left out (its name emptied) or an
// empty picture had nothing to restore.
void ExpectCarriedPicturesShown(const std::uint8_t* data, std::size_t size, CItemsArray2& items,
                                const std::string& book)
{
    pugi::xml_document input;
    if (!input.load_buffer(data, size, kBookParseOptions))
        return;
    const pugi::xml_node root = input.child("Lernfold");
    std::map<std::string, std::optional<std::string>> carried; // nothing: carried twice, or no bytes
    for (pugi::xml_node content : root.child("Contents").children("Content"))
    {
        std::string bytes;
        const std::string hex = content.first_child().value();
        const bool read = hex.empty() || HexTextToBytes(hex, bytes);
        const auto [at, added] = carried.try_emplace(content.attribute("FileName").value(), bytes);
        if (!added || !read)
            at->second.reset();
    }
    const auto questions = root.child("Questions").children("Question");
    if (std::distance(questions.begin(), questions.end()) != items.GetCount())
        return;
    std::int32_t index = 0;
    for (pugi::xml_node question : questions)
    {
        CBaseItem* item = items.GetItem(index++);
        const auto picture = carried.find(question.attribute("ImageToDisplay").value());
        if (!item || picture == carried.end() || !picture->second || item->GetImageToDisplay().empty())
            continue;
        const std::optional<std::string> shown = ShownBytes(item->GetImageToDisplay(), book);
        if (shown ? *shown != *picture->second : !picture->second->empty())
            lf::fuzz::Fail("a question shows another picture than its book carries under " + picture->first +
                           ": " + item->GetImageToDisplay());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path root = fs::path(lf::fuzz::Scratch()) / "media-root";
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "book" / "deeper");
    const std::string book = (root / "book" / "deeper" / "book.lnf4").string();
    // The open book's own picture, found beside the book file while its media folder has none of that name.
    const fs::path beside = root / "book" / "deeper" / "map.png";
    const std::string besideBytes = "the open book's map";
    lf::sys::WriteFileAtomically(beside.string(), besideBytes);
    // And one in its media folder.
    const fs::path media = root / "book" / "deeper" / "book";
    fs::create_directories(media);
    const fs::path own = media / "a.png";
    const std::string ownBytes = "the open book's a";
    lf::sys::WriteFileAtomically(own.string(), ownBytes);
    CDataStorage storage;
    storage.OpenBook(book); // no file yet: the storage takes the name as its book's
    lf::fuzz::WriteInput("media-root/book/deeper/book.lnf4", data, size);
    const bool read = storage.LoadWithContentXML(book, storage.GetItemsPtr2(), 0, true);

    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    {
        const fs::path path = it->path();
        if (path == book || path == beside || path == root / "book" || path == root / "book" / "deeper" ||
            path == media)
            continue;
        const auto [end, unused] = std::mismatch(media.begin(), media.end(), path.begin(), path.end());
        (void)unused;
        if (end != media.end() || fs::is_symlink(fs::symlink_status(path, ec)))
            lf::fuzz::Fail("written outside the media folder: " + path.string());
    }
    std::string shown = "map.png";
    ResolveMediaFileName(shown, book);
    if (std::string bytes; !lf::sys::ReadWholeFile(shown, bytes) || bytes != besideBytes)
        lf::fuzz::Fail("the open book's map.png shows another file: " + shown);
    if (std::string bytes; !lf::sys::ReadWholeFile(own.string(), bytes) || bytes != ownBytes)
        lf::fuzz::Fail("the open book's a.png was changed");
    if (!read)
        return 0;
    ExpectCarriedPicturesShown(data, size, *storage.GetItemsPtr2(), book);

    const std::string copy = lf::fuzz::FreshOutputFolder() + "copy.lnf4";
    if (!storage.SaveWithContentXML(copy, storage.GetItemsPtr2(), false, true))
        lf::fuzz::Fail("the book read could not be written again");
    pugi::xml_document written;
    if (!written.load_file(copy.c_str()))
        lf::fuzz::Fail("the book written again does not parse");
    for (pugi::xml_node content : written.child("Lernfold").child("Contents").children("Content"))
    {
        const std::string name = content.attribute("FileName").value();
        if (lf::sys::PathBelowFolder(name).empty())
            lf::fuzz::Fail("a file is stored under a name outside the media folder: " + name);
    }
    return 0;
}

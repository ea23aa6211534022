// The book with embedded media; properties: reading writes nothing outside the book's media folder, leaves
// the picture the open book shows from beside its file as it was, and the book read, written again with
// its media, stores every file under a name inside the media folder.
#include "model/storage/Datastorage.h"
#include "model/support/Folders.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/PathText.h"
#include "tests/fuzz/FuzzSupport.h"

#include <pugixml.hpp>

#include <filesystem>

namespace fs = std::filesystem;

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
    CDataStorage storage;
    storage.OpenBook(book); // no file yet: the storage takes the name as its book's
    lf::fuzz::WriteInput("media-root/book/deeper/book.lnf4", data, size);
    const bool read = storage.LoadWithContentXML(book, storage.GetItemsPtr2(), 0, true);

    const fs::path media = root / "book" / "deeper" / "book";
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
    if (!read)
        return 0;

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

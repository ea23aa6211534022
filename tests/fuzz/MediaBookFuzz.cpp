// The book with embedded media; properties: reading writes nothing outside the book's media folder, and the
// book read, written again with its media, stores every file under a name inside the media folder.
#include "model/storage/Datastorage.h"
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
    CDataStorage storage;
    storage.OpenBook(book); // no file yet: the storage takes the name as its book's
    lf::fuzz::WriteInput("media-root/book/deeper/book.lnf4", data, size);
    const bool read = storage.LoadWithContentXML(book, storage.GetItemsPtr2(), 0, true);

    const fs::path media = root / "book" / "deeper" / "book";
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    {
        const fs::path path = it->path();
        if (path == book || path == root / "book" || path == root / "book" / "deeper" || path == media)
            continue;
        const auto [end, unused] = std::mismatch(media.begin(), media.end(), path.begin(), path.end());
        (void)unused;
        if (end != media.end() || fs::is_symlink(fs::symlink_status(path, ec)))
            lf::fuzz::Fail("written outside the media folder: " + path.string());
    }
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

// Every writer of a book or an export over a file that is marked read-only: the write fails, the file
// keeps its bytes and its mode, and the log names the file and why. (A backup copy never replaces a
// file at all: it takes the next free name.)
#include "interchange/ExchangeFormats.h"
#include "model/storage/Datastorage.h"
#include "platform/richtext/RichDocument.h"
#include "tests/model/DatastorageTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <vector>

using namespace lf::test;
namespace fs = std::filesystem;

namespace
{

// Answers Yes to the overwrite question of Save As, as a user who means to replace the file.
class OverwritingSink : public IMessageSink
{
public:
    void ShowWarning(const std::string& text) override { warnings.push_back(text); }
    bool ConfirmOverwrite(const std::string&) override { return true; }
    std::vector<std::string> warnings;
};

mode_t ModeOf(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

struct SWriter
{
    std::string name;
    std::string target; // the file the writer would replace
    std::function<bool()> write;
};

class ReadOnlyTargets : public ::testing::Test, public StorageFixture
{
protected:
    void SetUp() override
    {
        storage.SetMessageSink(&sink);
        storage.SetRichViews(&view, nullptr);
        storage.SetExchangeFormats(formats.get());
        storage.NewBook();
        BookBuilder(*storage.GetItemsPtr2()).chapter("Biology").multipleChoice("Cells?", {"yes", "no"}, 0);
        ASSERT_TRUE(storage.SaveBookAs(dir.file("book.lnf"), true));
        ASSERT_GE(storage.GetCurrentBookIndex(), 0);
    }

    // The storage's own writers and every export of the Import/Export dialog.
    std::vector<SWriter> Writers()
    {
        std::vector<SWriter> writers = {
            {"Save", dir.file("book.lnf"), [this] { return storage.SaveBook(); }},
            {"Save As", dir.file("other.lnf"),
             [this] { return storage.SaveBookAs(dir.file("other.lnf"), true); }},
            {"Save As handheld book", dir.file("book.pdb"),
             [this] { return storage.SaveBookAs(dir.file("book.pdb"), false); }},
            {"Save As reader book", dir.file("book.lnf2"),
             [this] { return storage.SaveBookAs(dir.file("book.lnf2"), false); }},
        };
        for (const lf::SExchangeFormat& format : lf::ExchangeFormatTable())
        {
            if (!format.write)
                continue;
            const std::string typed = dir.file("export") + format.writeExtension;
            writers.push_back({std::string("Export ") + format.name, lf::WrittenFileName(format, typed),
                               [this, &format, typed] { return format.write(storage, typed); }});
        }
        return writers;
    }

    OverwritingSink sink;
    lf::RichDocument view;
    std::unique_ptr<IExchangeFormats> formats = lf::MakeExchangeFormats();
};

TEST_F(ReadOnlyTargets, EveryWriterFailsAndTheFileKeepsItsBytesAndMode)
{
    for (const SWriter& writer : Writers())
    {
        SCOPED_TRACE(writer.name);
        WriteFile(writer.target, "the only good copy");
        ASSERT_EQ(::chmod(writer.target.c_str(), 0444), 0);
        storage.GetItemsPtr2()->SetModified(true);

        EXPECT_FALSE(writer.write());
        EXPECT_EQ(ReadFile(writer.target), "the only good copy");
        EXPECT_EQ(ModeOf(writer.target), 0444u);
        EXPECT_NE(env.LogText().find(writer.target + ", a file this user may not write"), std::string::npos);
        EXPECT_EQ(storage.GetFileName(), dir.file("book.lnf"));
    }
}

} // namespace

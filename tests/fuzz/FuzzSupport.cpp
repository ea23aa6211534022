#include "tests/fuzz/FuzzSupport.h"

#include "model/support/Log.h"
#include "platform/sys/SystemServices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace lf::fuzz
{

namespace
{

// The real services, except that pauses take no time.
class NoPauseServices final : public lf::sys::SystemServices
{
public:
    std::int64_t UtcSeconds() override { return Real().UtcSeconds(); }
    std::uint32_t TickCount() override { return Real().TickCount(); }
    lf::sys::LocalDateTime LocalNow() override { return Real().LocalNow(); }
    lf::sys::LocalDateTime ToLocal(std::int64_t utc) override { return Real().ToLocal(utc); }
    void Sleep(int) override {}
    std::string ProgramPath() override { return Real().ProgramPath(); }
    std::string TempFolder() override { return Scratch(); }
    std::string DocumentsFolder() override { return Scratch(); }

private:
    static lf::sys::SystemServices& Real() { return lf::sys::RealServices(); }
};

std::string MakeScratch()
{
    // In memory where the system has such a folder: the writers sync every file they write, which on a
    // disk would make a target that writes files run a few inputs a second.
    std::string folder =
        ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/lernfold-fuzz-XXXXXX" : "/tmp/lernfold-fuzz-XXXXXX";
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp)
        folder = std::string(tmp) + "/lernfold-fuzz-XXXXXX";
    if (!::mkdtemp(folder.data()))
        Fail("cannot make a scratch folder");
    folder += "/";
    ::setenv("LERNFOLD_CONFIG_DIR", folder.c_str(), 1);
    static NoPauseServices services;
    lf::sys::SetServices(&services);
    SetLogBooksDirectory(folder);
    return folder;
}

void RemoveScratch()
{
    std::error_code error;
    std::filesystem::remove_all(Scratch(), error);
}

} // namespace

const std::string& Scratch()
{
    static const std::string folder = MakeScratch();
    // Registered once the folder's name is made, so it is removed before the name goes; a folder in
    // memory would otherwise hold on to memory after the run.
    [[maybe_unused]] static const bool removedAtExit = std::atexit(RemoveScratch) == 0;
    return folder;
}

std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = Scratch() + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        Fail("cannot write " + path);
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        Fail("cannot write " + path);
    std::fclose(file);
    return path;
}

std::string FreshOutputFolder()
{
    const std::string out = Scratch() + "out/";
    std::error_code error;
    std::filesystem::remove_all(out, error);
    std::filesystem::create_directories(out, error);
    return out;
}

void Fail(const std::string& what)
{
    std::fprintf(stderr, "property broken: %s\n", what.c_str());
    std::abort();
}

} // namespace lf::fuzz

bool lf::fuzz::MayHoldMarkup(std::string_view text)
{
    static constexpr std::string_view kDropped[] = {
        "html", "head", "body", "frameset", "frame", "col", "colgroup", "caption", "tbody", "thead", "tfoot"};
    static constexpr std::string_view kVoid[] = {"area", "base", "br",    "embed",  "hr",    "img", "input",
                                                 "link", "meta", "param", "source", "track", "wbr", "keygen"};
    if (text.find('&') != std::string_view::npos)
        return true;
    const auto letter = [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); };
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1))
    {
        std::size_t name = at + 1;
        if (name < text.size() && text[name] == '/')
            ++name;
        if (name >= text.size() || !letter(text[name]))
            continue;
        std::size_t end = name;
        while (end < text.size() && std::string_view(" \t\n\f\r/>").find(text[end]) == std::string_view::npos)
            ++end;
        std::string lower(text.substr(name, end - name));
        for (char& ch : lower)
            ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
        // A tag left open at the end of the text is dropped, but for one of an element that needs no end
        // tag, which the HTML library still makes.
        if (text.find('>', name) == std::string_view::npos &&
            std::find(std::begin(kVoid), std::end(kVoid), lower) == std::end(kVoid))
            continue;
        if (std::find(std::begin(kDropped), std::end(kDropped), lower) == std::end(kDropped))
            return true;
    }
    return false;
}

/*
 * Keeps a list of entries, each two numbers and a short text, and stores it as a little-endian
 * binary file: a 32-bit count, then for each entry two 32-bit values, one length byte and that
 * many text bytes. Write builds the whole image in memory and hands it to an atomic file write.
 * Read parses into a separate list and replaces the stored entries only when the whole file parses
 * with no bytes left over, so a failed read leaves the list as it was.
 */
#include "model/collection/Deleteditemsarray.h"

#include "platform/sys/AtomicFile.h"
#include "platform/sys/Utf8Text.h"

namespace
{

// Add passes this limit to CutOnCharacter; 255 is the largest length the single length byte
// written by Write can hold.
constexpr std::size_t kMaxTextBytes = 255;

// Least significant byte first: 0x01020304 gives the bytes 04 03 02 01, and a negative value keeps
// its bit pattern.
void PutInt32(std::string& out, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

bool GetInt32(const std::string& in, std::size_t& pos, std::int32_t& value)
{
    // Written as a subtraction so that a short tail is caught without computing pos + 4; it relies
    // on pos never passing the size, which Read's checks keep.
    if (in.size() - pos < 4)
        return false;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[pos + static_cast<std::size_t>(i)]))
             << (8 * i);
    pos += 4;
    value = static_cast<std::int32_t>(v);
    return true;
}

} // namespace

CDelQuestionList::~CDelQuestionList() = default;

void CDelQuestionList::Add(std::int32_t first, std::int32_t second, const std::string& text)
{
    m_Entries.push_back({first, second, lf::sys::CutOnCharacter(text, kMaxTextBytes)});
}

void CDelQuestionList::Clear()
{
    m_Entries.clear();
}

bool CDelQuestionList::Write(const std::string& path, std::string& errorText) const
{
    std::string bytes;
    PutInt32(bytes, GetCount());
    for (const auto& entry : m_Entries)
    {
        PutInt32(bytes, entry.First);
        PutInt32(bytes, entry.Second);
        bytes += static_cast<char>(entry.Text.size());
        bytes += entry.Text;
    }
    std::string reason;
    if (!lf::sys::WriteFileAtomically(path, bytes, &reason))
    {
        errorText = "File dont created! \n " + path;
        return false;
    }
    return true;
}

bool CDelQuestionList::Read(const std::string& path, std::string& errorText)
{
    std::string bytes;
    if (!lf::sys::ReadWholeFile(path, bytes))
    {
        errorText = "Can't open " + path;
        return false;
    }
    std::size_t pos = 0;
    std::int32_t count = 0;
    if (!GetInt32(bytes, pos, count) || count < 0)
    {
        errorText = "Broken deleted-items file " + path;
        return false;
    }
    std::vector<SEntry> entries;
    for (std::int32_t i = 0; i < count; ++i)
    {
        SEntry entry;
        // The pos check makes sure the length byte exists before it is read.
        if (!GetInt32(bytes, pos, entry.First) || !GetInt32(bytes, pos, entry.Second) || pos >= bytes.size())
        {
            errorText = "Broken deleted-items file " + path;
            return false;
        }
        const auto length = static_cast<unsigned char>(bytes[pos++]);
        if (bytes.size() - pos < length)
        {
            errorText = "Broken deleted-items file " + path;
            return false;
        }
        entry.Text = bytes.substr(pos, length);
        pos += length;
        entries.push_back(std::move(entry));
    }
    // Bytes left after the last entry make the file broken, just as missing bytes do.
    if (pos != bytes.size())
    {
        errorText = "Broken deleted-items file " + path;
        return false;
    }
    m_Entries = std::move(entries);
    return true;
}

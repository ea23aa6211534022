// Which of n places are still present, for drawing without replacement: the k-th present place is found
// and removed in a few steps, so a whole draw of n places takes n log n instead of moving the rest of a
// list after every draw. The places are one bit each in 64-bit words; above the words a tree of nodes with
// sixteen children each keeps, for every child, the present places of the children before it. A step down
// compares k with all sixteen counts at once and branches on nothing, so the draws, which are random,
// cost no mispredicted jumps; three levels cover 262,144 places and the whole tree of a large book stays in
// the fastest cache.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CPresentPlaces
{
public:
    // Places 0..count-1, all present.
    explicit CPresentPlaces(std::int32_t count)
    {
        const std::int32_t places = count > 0 ? count : 0;
        const std::int32_t wordCount = (places + 63) / 64;
        m_Words.assign(static_cast<std::size_t>(wordCount), ~std::uint64_t{0});
        if (places % 64 != 0)
            m_Words.back() = (std::uint64_t{1} << (places % 64)) - 1;

        // Each level counts the places under the nodes of the level below (the words at the bottom); a
        // child beyond the last one holds none, so its count before is the node's whole count and no k
        // below that count reaches it.
        std::vector<std::int32_t> below(static_cast<std::size_t>(wordCount), 64);
        if (places % 64 != 0)
            below.back() = places % 64;
        while (below.size() > 1)
        {
            const std::size_t nodeCount = (below.size() + kFanout - 1) / kFanout;
            std::vector<SNode> level(nodeCount);
            std::vector<std::int32_t> counts(nodeCount, 0);
            for (std::size_t node = 0; node < nodeCount; ++node)
            {
                std::int32_t before = 0;
                for (std::size_t child = 0; child < kFanout; ++child)
                {
                    level[node].before[child / 4][child % 4] = before;
                    const std::size_t index = node * kFanout + child;
                    if (index < below.size())
                        before += below[index];
                }
                counts[node] = before;
            }
            m_Levels.push_back(std::move(level));
            below = std::move(counts);
        }
    }

    // Removes the k-th present place (0-based, counted in place order) and returns it; the caller keeps
    // k below the number of places still present.
    std::int32_t TakeNth(std::int32_t k)
    {
        // Down from the top node: the child that holds it is the last one with no more than k places
        // before it, so the children after it are those with more; every count after that child loses
        // the place.
        std::size_t node = 0;
        for (std::size_t level = m_Levels.size(); level-- > 0;)
        {
            SNode& counts = m_Levels[level][node];
            // Lanes compare as 0 or -1: all of them summed are minus the number of children after it.
            const SQuad after = (counts.before[0] > k) + (counts.before[1] > k) + (counts.before[2] > k) +
                                (counts.before[3] > k);
            const std::int32_t child =
                static_cast<std::int32_t>(kFanout) - 1 + after[0] + after[1] + after[2] + after[3];
            k -= counts.Before(child);
            for (std::size_t quad = 0; quad < kQuads; ++quad)
                counts.before[quad] += kLanes[quad] > child;
            node = node * kFanout + static_cast<std::size_t>(child);
        }

        // The k-th set bit of the word: the byte that holds it from the running counts of the bytes, then
        // the bit from a table of the bytes. Counts and comparisons are summed in the word itself, as the
        // baseline instruction set has no population count.
        std::uint64_t& bits = m_Words[node];
        std::uint64_t counts = bits - ((bits >> 1) & 0x5555555555555555ULL);
        counts = (counts & 0x3333333333333333ULL) + ((counts >> 2) & 0x3333333333333333ULL);
        counts = (counts + (counts >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        const std::uint64_t running = counts * kEachByte; // byte i: places in bytes 0..i, at most 64
        // A byte's high bit stays set where its running count is at most k.
        const std::uint64_t notAfter =
            ((static_cast<std::uint64_t>(k) * kEachByte | kHighBits) - running) & kHighBits;
        const auto byte = static_cast<unsigned>(((notAfter >> 7) * kEachByte) >> 56);
        const auto before = static_cast<std::int32_t>(((running << 8) >> (byte * 8)) & 0xFF);
        const unsigned bit =
            byte * 8 + kNthBitOfByte[(bits >> (byte * 8)) & 0xFF][static_cast<std::size_t>(k - before)];
        bits &= ~(std::uint64_t{1} << bit);
        return static_cast<std::int32_t>(node * 64 + bit);
    }

private:
    static constexpr std::size_t kFanout = 16;
    static constexpr std::uint64_t kEachByte = 0x0101010101010101ULL;
    static constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

    // Four counts side by side, compared and changed together (the compiler's vector type: one instruction
    // each on the baseline instruction set).
    typedef std::int32_t SQuad __attribute__((vector_size(4 * sizeof(std::int32_t))));
    static constexpr std::size_t kQuads = kFanout / 4;
    static constexpr SQuad kLanes[kQuads] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}};

    struct SNode
    {
        SQuad before[kQuads]; // present places under the children before each one

        std::int32_t Before(std::int32_t child) const
        {
            const auto lane = static_cast<std::uint32_t>(child);
            return before[lane / 4][lane % 4];
        }
    };

    // Entry [b][n]: the place of the n-th set bit of byte b (8 where it has fewer).
    static constexpr auto kNthBitOfByte = []
    {
        std::array<std::array<std::uint8_t, 8>, 256> table{};
        for (unsigned byte = 0; byte < 256; ++byte)
        {
            table[byte].fill(8);
            unsigned n = 0;
            for (unsigned bit = 0; bit < 8; ++bit)
            {
                if (((byte >> bit) & 1U) != 0)
                    table[byte][n++] = static_cast<std::uint8_t>(bit);
            }
        }
        return table;
    }();

    std::vector<std::uint64_t> m_Words;       // bit b of word w: place 64w+b is present
    std::vector<std::vector<SNode>> m_Levels; // [0] over the words, each next one over the one before
};

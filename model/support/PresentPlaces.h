// Which of n places are still present, for drawing without replacement: the k-th present place is found
// and removed in log n steps, so a whole draw of n places takes n log n instead of moving the rest of a
// list after every draw. The places are one bit each in 64-bit words, and a Fenwick tree counts the
// present places of the words: the tree has a 64th of the nodes a tree over the places would have, so a
// draw of a large book stays in the fastest cache.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

class CPresentPlaces
{
public:
    // Places 0..count-1, all present.
    explicit CPresentPlaces(std::int32_t count)
        : m_Count(count > 0 ? count : 0), m_WordCount((m_Count + 63) / 64),
          m_Words(static_cast<std::size_t>(m_WordCount), ~std::uint64_t{0}),
          m_Tree(static_cast<std::size_t>(m_WordCount) + 1)
    {
        if (m_Count % 64 != 0)
            m_Words.back() = (std::uint64_t{1} << (m_Count % 64)) - 1;
        // Each node counts the places of the words it covers, (i - lowbit(i), i].
        for (std::int32_t i = 1; i <= m_WordCount; ++i)
        {
            m_Tree[static_cast<std::size_t>(i)] += std::popcount(m_Words[static_cast<std::size_t>(i - 1)]);
            const std::int32_t parent = i + (i & -i);
            if (parent <= m_WordCount)
                m_Tree[static_cast<std::size_t>(parent)] += m_Tree[static_cast<std::size_t>(i)];
        }
        m_TopStep = 1;
        while (m_TopStep * 2 <= m_WordCount)
            m_TopStep *= 2;
    }

    // Removes the k-th present place (0-based, counted in place order) and returns it; the caller keeps
    // k below the number of places still present.
    std::int32_t TakeNth(std::int32_t k)
    {
        // The word that holds it: as many words before it as the tree can skip with fewer than k+1 places.
        std::int32_t word = 0;
        for (std::int32_t step = m_TopStep; step > 0; step /= 2)
        {
            const std::int32_t next = word + step;
            if (next <= m_WordCount && m_Tree[static_cast<std::size_t>(next)] <= k)
            {
                word = next;
                k -= m_Tree[static_cast<std::size_t>(next)];
            }
        }
        // The k-th set bit of the word: the byte that holds it from the running counts of the bytes, then
        // bit by bit. The counts are summed in the word itself, as the baseline instruction set has no
        // population count.
        std::uint64_t& bits = m_Words[static_cast<std::size_t>(word)];
        std::uint64_t counts = bits - ((bits >> 1) & 0x5555555555555555ULL);
        counts = (counts & 0x3333333333333333ULL) + ((counts >> 2) & 0x3333333333333333ULL);
        counts = (counts + (counts >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        const std::uint64_t running = counts * 0x0101010101010101ULL; // byte i: places in bytes 0..i
        int bit = 0;
        std::int32_t before = 0;
        while (static_cast<std::int32_t>((running >> bit) & 0xFF) <= k)
        {
            before = static_cast<std::int32_t>((running >> bit) & 0xFF);
            bit += 8;
        }
        k -= before;
        for (;; ++bit)
        {
            if (((bits >> bit) & 1U) != 0 && k-- == 0)
                break;
        }
        bits &= ~(std::uint64_t{1} << bit);
        for (std::int32_t i = word + 1; i <= m_WordCount; i += i & -i)
            --m_Tree[static_cast<std::size_t>(i)];
        return word * 64 + bit;
    }

private:
    std::int32_t m_Count;
    std::int32_t m_WordCount;
    std::vector<std::uint64_t> m_Words; // bit b of word w: place 64w+b is present
    std::vector<std::int32_t> m_Tree;   // 1-based over the words
    std::int32_t m_TopStep = 0;
};

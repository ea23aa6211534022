// What a redraw of the question view brings in line with the book: the pane, the chapter and filter
// boxes, the clock text, or all of them with the toolbars.
#pragma once

#include <cstdint>

enum class EViewPart : std::uint8_t
{
    Pane = 1,        // the pane of the active view, with the clock text
    ChapterList = 2, // the chapter box of the filter bar
    FilterList = 4,  // the filter box of the filter bar
    Clock = 8,       // the clock text
};

class CViewParts
{
public:
    constexpr CViewParts() = default;
    constexpr CViewParts(EViewPart part) : m_Bits(static_cast<std::uint8_t>(part)) {}

    // Every part, and the toolbars with them.
    static constexpr CViewParts All()
    {
        CViewParts all;
        all.m_Bits = kAll;
        return all;
    }

    constexpr bool Has(EViewPart part) const { return (m_Bits & static_cast<std::uint8_t>(part)) != 0; }
    constexpr bool IsAll() const { return m_Bits == kAll; }
    constexpr bool IsOnly(EViewPart part) const { return m_Bits == static_cast<std::uint8_t>(part); }

    friend constexpr CViewParts operator|(CViewParts a, CViewParts b)
    {
        a.m_Bits = static_cast<std::uint8_t>(a.m_Bits | b.m_Bits);
        return a;
    }
    friend constexpr bool operator==(CViewParts, CViewParts) = default;

private:
    static constexpr std::uint8_t kAll = 0xFF;
    std::uint8_t m_Bits = 0;
};

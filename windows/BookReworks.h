// The book-wide reworks of the main window that the question list starts for its selected rows: the
// default font size and the three picture tools. Each asks its own question and refreshes the main window.
#pragma once

class IBookReworks
{
public:
    virtual ~IBookReworks() = default;

    // The default font size of the options in every text of the selected questions.
    virtual void NormalizeFontsOfSelectedItems() = 0;
    // Bitmaps to PNG, scaling of unscaled pictures (true when the scale dialog was confirmed), and Symbol
    // font, superscripts and subscripts to pictures (the result of the rework).
    virtual void ConvertBmpImagesToPng(bool selectedOnly) = 0;
    virtual bool ScaleUnscaledImages(bool selectedOnly) = 0;
    virtual bool SymbolsToImages(bool selectedOnly) = 0;
};

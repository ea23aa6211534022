// RTF to rich text: a small reader for RTF that comes on the clipboard without HTML. It keeps paragraphs,
// line breaks, tabs, Unicode text, bold, italic, underline, strike-out, raised and lowered text, size,
// colour and the paragraph's alignment, a list paragraph's number as the word processor shows it,
// footnotes and endnotes at the end of the paragraph holding their marks, and pictures, bare or inside
// shapes, groups of shapes and fields; fonts, tables and every other destination are read past without
// harm.
#pragma once

#include "platform/richtext/RichDocument.h"

#include <string>
#include <vector>

namespace lf
{

// What an import could not take in.
struct SRtfImportReport
{
    // The pictures that could not be read, each named by its place among the document's pictures and its
    // kind ("picture 2 (Macintosh PICT)"). The placeholder picture stands in the text for each.
    std::vector<std::string> picturesLeftOut;
};

// Appends the text of an RTF document at the end of the document. Text takes text style 0 of the
// document's sheet as its base: a run that names no size, or the size of the RTF's normal style (style 0
// of its style sheet), keeps the base size; other sizes and the formatting find or add equal styles in
// the sheet. Runs whose formatting gives the same style are one run. Bytes written as "\'xx" are read in
// Windows-1252. Input that is no RTF, or breaks off, gives what could be read; nothing is thrown.
SRtfImportReport ImportRtf(const std::string& rtf, RichDocument& doc);

} // namespace lf

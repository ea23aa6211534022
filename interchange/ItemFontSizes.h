// The default font size given to every stored text of a question: the list window's font-size command
// over the selected questions.
#pragma once

class CBaseItem;
class CItemsArray2;
namespace lf
{
class RichDocument;
}

// Sets the font size of every text style in the question's stored texts: the question text and the
// explanation; for each answer the answer text (not for short-answer and numerical questions, whose
// answers are plain) and its feedback, or a calculated answer's feedback; the three overall feedbacks of
// multiple choice and the two of true/false. False when a text could not be read (no view); the texts
// before it stay changed.
bool SetFontSizeOfItemTexts(CBaseItem& item, lf::RichDocument* view, int size);

// The same for every question of the list's rows that is in the sequence and selected; the collection is
// then marked modified. False when a text could not be reworked; the others are done all the same.
bool SetFontSizeOfSelectedItems(CItemsArray2& items, lf::RichDocument* view, int size);

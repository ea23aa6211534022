// The generated book made long to print: paragraphs of several lines in questions, explanations and essays,
// and answers of many paragraphs beside feedback of several, some with a picture wider than the answers'
// column on a narrow paper, a few so tall (with a dozen more paragraphs) that their rows run over pages.
#pragma once

#include "bench/GeneratedBook.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "platform/qt/Pictures.h"
#include "platform/richtext/RichXml.h"
#include "platform/sys/NumberText.h"

#include <QImage>

#include <string>

namespace lf::test
{

// A stored text of the given paragraphs, each a few sentences long, with a picture of the given height
// (none for 0) after the first one.
inline std::string LongAnswerText(int n, int paragraphs, int pictureHeight = 0)
{
    lf::RichDocument doc;
    for (int i = 0; i < paragraphs; ++i)
    {
        doc.content.AddText(
            "Text " + lf::sys::NumberText(n) + ", paragraph " + lf::sys::NumberText(i + 1) +
                ": a sentence long enough to wrap on a printed page, and a second one that "
                "makes the text take several lines on the page, in a row of the answers table too.",
            0, 0);
        if (i == 0 && pictureHeight > 0)
        {
            QImage picture(140, pictureHeight, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            doc.content.AddPicture(lf::qt::ToPng(picture), 140, pictureHeight, 0, true);
        }
    }
    return lf::WriteRichXml(doc);
}

// The book of count questions, every one marked for printing; half the multiple-choice questions answered.
inline void BuildLongAnswersBook(CItemsArray2& items, int count)
{
    lf::bench::BuildBook(items, count);
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
    {
        CBaseItem* item = items.GetItem(i);
        item->SetQuestionText(LongAnswerText(i, 1 + i % 3, i % 10 == 3 ? 120 : 0));
        item->SetGeneralFeedback(LongAnswerText(i, 1 + i % 4));
        if (item->GetQuestionType() == EQuestionType::qtEssay)
        {
            SCommonUserAnswerInfo info = item->GetCommonUserAnswerInfo();
            info.UserAnswer = LongAnswerText(i, 2 + i % 5);
            item->SetCommonUserAnswerInfo(info);
        }
        if (auto* choice = item->GetMultipleChoice())
        {
            for (std::int32_t a = 0; a < choice->GetAnswerCount(); ++a)
                if (SAnswerItem* answer = nullptr; choice->GetAnswer(a, answer))
                {
                    const int picture = (i + a) % 11 == 0 ? 700 : (i + a) % 5 == 0 ? 160 : 0;
                    answer->AnswerText =
                        LongAnswerText(i, 1 + (i + a) % 7 + (picture > 600 ? 12 : 0), picture);
                    answer->Feedback = LongAnswerText(i, 1 + (i + a) % 4);
                }
            if (SAnswerItem* first = nullptr; i % 2 == 0 && choice->GetAnswer(0, first))
                choice->ToggleUserChoice(0, first, true);
        }
        item->SetStatus(qsPrint, true);
    }
}

} // namespace lf::test

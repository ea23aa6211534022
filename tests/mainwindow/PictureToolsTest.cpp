// The main window's book-wide picture tools: their questions, what they change and how they report.
#include "mainwindow/dialogs/Scalefrm.h"
#include "mainwindow/frame/Mainfrm.h"
#include "model/items/Datatypes.h"
#include "platform/qt/Pictures.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/PlainText.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/richtext/RichXml.h"
#include "tests/mainwindow/MainWindowTestSupport.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace
{

using lf::test::MainWindowHarness;

// A stored text holding one 40 x 30 bitmap picture.
std::string TextWithBitmap()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    lf::RichDocument doc;
    doc.content.AddPicture({std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), "bmp"}, 0,
                           0, 0, true);
    std::string text;
    GetXMLFormRE(text, doc);
    return text;
}

class PictureTools : public testing::Test
{
protected:
    void SetUp() override
    {
        h.OpenBook(
            [](lf::test::BookBuilder& b)
            {
                b.multipleChoice(TextWithBitmap(), {"a", "b"}, 0);
                b.essay(TextWithBitmap());
            },
            EPhase::Edit);
        h.StartSession();
    }
    void TearDown() override
    {
        // The close question of a changed book.
        h.dialogs.AnswerMessage(lf::qt::mrNo);
    }
    std::string QuestionText(int index) { return h.Items().GetItem(index)->GetQuestionText(); }

    MainWindowHarness h;
};

TEST_F(PictureTools, ConvertingBitmapsAsksAndLeavesOtherKindsUnchanged)
{
    const std::string essay = QuestionText(1);
    h.dialogs.AnswerMessage(lf::qt::mrNo);
    h.Main().ConvertBmpImagesToPng(false);
    EXPECT_NE(QuestionText(0).find("format=\"bmp\""), std::string::npos);

    h.dialogs.AnswerMessage(lf::qt::mrYes);
    h.dialogs.AnswerMessage(lf::qt::mrOk);
    h.Main().ConvertBmpImagesToPng(false);
    EXPECT_NE(QuestionText(0).find("format=\"png\""), std::string::npos);
    EXPECT_EQ(QuestionText(1), essay);
    const std::vector<std::string> shown = h.MessageTexts();
    ASSERT_GE(shown.size(), 3U);
    EXPECT_EQ(shown[0], "Do you want to convert BMP images to PNG format?");
    EXPECT_EQ(shown.back(), "Done!");
}

TEST_F(PictureTools, SymbolsToImagesAsksItsQuestion)
{
    h.dialogs.AnswerMessage(lf::qt::mrNo);
    EXPECT_FALSE(h.Main().SymbolsToImages(false));
    ASSERT_FALSE(h.MessageTexts().empty());
    EXPECT_EQ(h.MessageTexts().back(),
              "Do you want to make images instead symbol font and super scripts and subscripts?");
}

TEST_F(PictureTools, ScalingUnscaledPicturesRunsOnlyAfterTheScaleDialog)
{
    h.dialogs.AnswerModal(lf::qt::mrCancel);
    EXPECT_FALSE(h.Main().ScaleUnscaledImages(false));
    EXPECT_EQ(QuestionText(0).find("width=\"20\""), std::string::npos);

    h.dialogs.AnswerModal(
        [](QDialog& dialog)
        {
            static_cast<Tm_pScaleFrm&>(dialog).SetScale(50, true, true,
                                                        "Apply for images without any scale only");
            return lf::qt::mrOk;
        });
    h.dialogs.AnswerMessage(lf::qt::mrOk);
    EXPECT_TRUE(h.Main().ScaleUnscaledImages(false));
    EXPECT_NE(QuestionText(0).find("width=\"20\""), std::string::npos);
    EXPECT_NE(QuestionText(0).find("format=\"png\""), std::string::npos);
    EXPECT_EQ(h.MessageTexts().back(), "Done!");
}

TEST_F(PictureTools, DefaultFontSizeReachesTheSelectedQuestionsWithTheEditorsLastEdit)
{
    h.Prefs().m_FieldFontSize = 17;
    CItemsArray2& items = h.Items();
    CBaseItem* first = items.GetItem(0);
    items.GetItem(1)->SetQuestionText("<p>Other</p>");
    const std::string other = QuestionText(1);
    first->SetStatus(qsSelected, true);
    // Typed into the editor of the current question but not stored yet.
    lf::qt::RichViewEdit* editor = h.Probe().DescriptionEditor();
    ASSERT_EQ(items.GetCurrentItem(), first);
    editor->SetCaret({0, 0});
    editor->InsertText("Typed ");
    h.Main().NormalizeFontsOfSelectedItems();
    lf::RichDocument stored;
    ASSERT_EQ(lf::ReadRichXml(QuestionText(0), stored), lf::RichXmlResult::Loaded);
    EXPECT_NE(lf::RichPlainText(stored.content).find("Typed "), std::string::npos);
    for (const auto& style : stored.styles.textStyles)
        EXPECT_EQ(style.size, 17);
    EXPECT_EQ(QuestionText(1), other);
    EXPECT_TRUE(items.IsModified());
}

} // namespace

/*
 * Edits the four clipboard-parser options kept in CPrefs and shows a live preview of parsing the
 * current clipboard. FormShow loads the controls while m_bLoading is set, so the slots ignore
 * those changes. UpdatePreview writes the controls back to the prefs and pastes the clipboard into
 * the scratch document through the caller's function. It then shows either one parsed question or
 * a description of a whole exam in an embedded rich view. If parsing fails, it shows a failure
 * message and the clipboard's text instead. Every control change and every clipboard change
 * rebuilds the preview, and Paste writes the options and closes with mrOk.
 */
#include "windows/parserdialogs/Parsepreviewfrm.h"

#include "interchange/parsers/PasteParsers.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/storage/ClipboardKinds.h"
#include "model/support/Prefs.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/TextCase.h"

#include "ui_Parsepreviewfrm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVBoxLayout>

namespace
{

// Appends a stored text to the paragraph the view ends with.
void AppendToLastParagraph(const std::string& xml, lf::RichDocument& view)
{
    // The count taken before appending finds the first appended item. Clearing its newParagraph
    // flag joins it to the label's paragraph, so "[Q] " and the question text share one paragraph.
    // An empty view, or an append that adds nothing, is left as it is.
    const std::size_t before = view.content.items.size();
    AppendXMLToRichView(xml, view);
    if (before > 0 && view.content.items.size() > before)
        view.content.items[before].newParagraph = false;
}

} // namespace

// The prefs, items, scratch and paste function are held by reference or value and used on every
// rebuild, so the referenced objects must outlive the dialog.
Tm_pParsePreviewFrm::Tm_pParsePreviewFrm(CPrefs& prefs, CItemsArray2& items, lf::RichDocument& scratch,
                                         std::function<bool()> pasteIntoScratch, QWidget* owner)
    : TFormDialog(lf::qt::mrCancel, owner), ui(std::make_unique<Ui::Tm_pParsePreviewFrm>()), m_Prefs(prefs),
      m_Items(items), m_Scratch(scratch), m_PasteIntoScratch(std::move(pasteIntoScratch))
{
    ui->setupUi(this);
    FixToFormSize();
    m_DescriptionStr = new lf::qt::RichViewEdit(ui->m_PreviewHost);
    m_DescriptionStr->setObjectName("m_DescriptionStr");
    // The layout has zero margins, so the preview fills its host widget.
    auto* layout = new QVBoxLayout(ui->m_PreviewHost);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_DescriptionStr);
    // The first text style and the first paragraph style of the preview get a name, and the text
    // style also gets a font.
    lf::RichStyleSheet& sheet = m_DescriptionStr->Document().styles;
    sheet.textStyles.at(0).name = "Normal text";
    sheet.textStyles.at(0).fontName = "Arial";
    sheet.paraStyles.at(0).name = "Paragraph Style";

    // activated and clicked are emitted only on user action, not when setCurrentIndex or
    // setChecked is called. Because of this, the programmatic loading in FormShow does not trigger
    // these slots.
    connect(ui->m_pNumberingComboBox, &QComboBox::activated, this,
            &Tm_pParsePreviewFrm::m_pNumberingComboBoxClick);
    connect(ui->m_pNumberingFormatComboBox, &QComboBox::activated, this,
            &Tm_pParsePreviewFrm::OnChangeParams);
    connect(ui->m_pFeedBackSeparatorComboBox, &QComboBox::activated, this,
            &Tm_pParsePreviewFrm::OnChangeParams);
    connect(ui->m_pFeedbackExistCheckBox, &QCheckBox::clicked, this,
            &Tm_pParsePreviewFrm::m_pFeedbackExistCheckBoxClick);
    connect(ui->m_pPasteBtn, &QPushButton::clicked, this, &Tm_pParsePreviewFrm::m_pPasteBtnClick);
    connect(ui->m_pCancelBtn, &QPushButton::clicked, this, [this] { done(lf::qt::mrCancel); });
    // The dialog follows the clipboard for as long as it exists.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &Tm_pParsePreviewFrm::OnClipboardChainMessage);
}

Tm_pParsePreviewFrm::~Tm_pParsePreviewFrm() = default;

void Tm_pParsePreviewFrm::FormShow()
{
    // While this flag is set, the slots return at once.
    m_bLoading = 1;
    const int numbering = m_Prefs.GetParserNumberingType();
    ui->m_pNumberingComboBox->setCurrentIndex(numbering);
    // The format list is refilled for the numbering before its index is set, because the two
    // numberings have different item texts.
    FillFormatItems(numbering);
    ui->m_pNumberingFormatComboBox->setCurrentIndex(m_Prefs.GetParserNumberingFormat());
    ui->m_pFeedbackExistCheckBox->setChecked(m_Prefs.m_ParserFeedbackExist);
    ui->m_pFeedBackSeparatorComboBox->setCurrentIndex(m_Prefs.GetParserFeedbackSeparator());
    ShowSeparatorControls(ui->m_pFeedbackExistCheckBox->isChecked());
    m_bLoading = 0;
    // The preview is built once, after all controls are loaded.
    UpdatePreview();
}

void Tm_pParsePreviewFrm::FillFormatItems(int numbering)
{
    // The blocker silences the combo box's signals while its items are cleared and replaced.
    const QSignalBlocker blocker(ui->m_pNumberingFormatComboBox);
    ui->m_pNumberingFormatComboBox->clear();
    if (numbering == 0)
        ui->m_pNumberingFormatComboBox->addItems({"1.", "1)", "(1)"});
    else
        ui->m_pNumberingFormatComboBox->addItems({"A.", "A)", "(A)"});
}

void Tm_pParsePreviewFrm::ShowSeparatorControls(bool visible)
{
    ui->m_pFeedBackSeparatorLabel->setVisible(visible);
    ui->m_pFeedBackSeparatorComboBox->setVisible(visible);
}

void Tm_pParsePreviewFrm::m_pNumberingComboBoxClick()
{
    if (m_bLoading)
        return;
    // The format position is saved before the refill, because clear resets it. The same position
    // is then reused in the new list, so "1)" at index 1 becomes "A)".
    const int format = ui->m_pNumberingFormatComboBox->currentIndex();
    m_Prefs.m_ParserNumberingFormat = static_cast<std::int8_t>(format);
    FillFormatItems(ui->m_pNumberingComboBox->currentIndex());
    ui->m_pNumberingFormatComboBox->setCurrentIndex(format);
    UpdatePreview();
}

void Tm_pParsePreviewFrm::m_pFeedbackExistCheckBoxClick()
{
    if (m_bLoading)
        return;
    ShowSeparatorControls(ui->m_pFeedbackExistCheckBox->isChecked());
    UpdatePreview();
}

void Tm_pParsePreviewFrm::OnChangeParams()
{
    if (!m_bLoading)
        UpdatePreview();
}

void Tm_pParsePreviewFrm::m_pPasteBtnClick()
{
    // The options are saved before the dialog closes, so the caller's parse uses what the preview
    // showed.
    WriteOptions();
    done(lf::qt::mrOk);
}

void Tm_pParsePreviewFrm::OnClipboardChainMessage()
{
    if (!m_bLoading)
        UpdatePreview();
}

void Tm_pParsePreviewFrm::WriteOptions()
{
    m_Prefs.m_ParserNumberingType = static_cast<std::int8_t>(ui->m_pNumberingComboBox->currentIndex());
    m_Prefs.m_ParserNumberingFormat =
        static_cast<std::int8_t>(ui->m_pNumberingFormatComboBox->currentIndex());
    m_Prefs.m_ParserFeedbackExist = ui->m_pFeedbackExistCheckBox->isChecked();
    m_Prefs.m_ParserFeedbackSeparator =
        static_cast<std::int8_t>(ui->m_pFeedBackSeparatorComboBox->currentIndex());
}

void Tm_pParsePreviewFrm::UpdatePreview()
{
    // A combo box with no current item means the controls are not loaded yet, so nothing is
    // written or parsed.
    if (ui->m_pNumberingComboBox->currentIndex() < 0 || ui->m_pNumberingFormatComboBox->currentIndex() < 0 ||
        ui->m_pFeedBackSeparatorComboBox->currentIndex() < 0)
        return;
    // The options follow the controls from here on, whether the dialog ends with Paste or Cancel.
    WriteOptions();
    // PreviewExam chooses between the whole-exam description and the one-question preview.
    const bool parsed = m_Exam ? ShowParsedExam() : ShowParsedQuestion();
    if (!parsed)
        ShowClipboardText();
    m_DescriptionStr->Format();
    // The caret is moved to the start only for the fallback text.
    if (!parsed)
        m_DescriptionStr->SetCaret({0, 0});
}

// The question the one-question parser reads from the clipboard, part by part; false when it reads none.
bool Tm_pParsePreviewFrm::ShowParsedQuestion()
{
    // The scratch question is a multiple-choice item. If it cannot be created or the clipboard
    // cannot be pasted into the scratch document, the method returns false and the fallback is
    // shown.
    std::unique_ptr<CBaseItem> item = m_Items.CreateItem(EQuestionType::qtMultipleChoice, false);
    if (!item || !m_PasteIntoScratch())
        return false;
    // The parser options come from the prefs that WriteOptions has just written.
    const SPasteParseContext context{m_Items, SParserOptions::FromPrefs(m_Prefs), {}};
    if (!ParseAndInsertQuestionFromClipboard(m_Scratch, item.get(), context).ok)
        return false;

    lf::RichDocument& view = m_DescriptionStr->Document();
    ClearRichView(view, true);
    view.content.AddText("[#] " + item->GetLayersStr(), 0, 0, true);
    view.content.AddText("[Q] ", 0, 0, true);
    AppendToLastParagraph(item->GetQuestionText(), view);
    for (int i = 0; i < item->GetAnswerCount(); ++i)
    {
        SAnswerItem* answer = nullptr;
        if (!item->GetAnswer(i, answer))
            continue;
        // Answer labels come from the parser options and are upper-cased; answer index 0 asks for
        // label 1.
        view.content.AddText("[" + lf::sys::AsciiUpper(context.options.Label(i + 1)) + "] ", 0, 0, true);
        AppendToLastParagraph(answer->AnswerText, view);
    }
    if (!item->GetGeneralFeedback().empty())
    {
        // The separator setting gives the number of empty lines before the explanation; a setting
        // of 2 adds two.
        for (int i = 0; i < m_Prefs.GetParserFeedbackSeparator(); ++i)
            view.content.AddText("", 0, 0, true);
        view.content.AddText("[X] ", 0, 0, true);
        AppendToLastParagraph(item->GetGeneralFeedback(), view);
    }
    return true;
}

// Every paragraph of the clipboard's exam with the role the paste gives it, after what the paste adds
// and leaves out; false when it makes no question.
bool Tm_pParsePreviewFrm::ShowParsedExam()
{
    if (!m_PasteIntoScratch())
        return false;
    std::vector<SPastedParagraphRole> paragraphs;
    const SParseResult result =
        DescribeQuestionsFromClipboard(m_Scratch, SParserOptions::FromPrefs(m_Prefs), paragraphs);
    if (!result.ok)
        return false;
    lf::RichDocument& view = m_DescriptionStr->Document();
    ClearRichView(view, true);
    // The summary comes first, then an empty line. After that each paragraph is shown with its
    // role in brackets, or on its own when it has no role.
    const std::string summary = DescribeParse(result, true);
    view.content.AddText(summary, 0, 0, true);
    view.content.AddText("", 0, 0, true);
    for (const SPastedParagraphRole& paragraph : paragraphs)
        view.content.AddText(paragraph.role.empty() ? paragraph.text
                                                    : "[" + paragraph.role + "] " + paragraph.text,
                             0, 0, true);
    return true;
}

// The failure text and what the clipboard holds.
void Tm_pParsePreviewFrm::ShowClipboardText()
{
    lf::RichDocument& view = m_DescriptionStr->Document();
    ClearRichView(view, true);
    std::string xml;
    // The clipboard is pasted only for these four kinds. For any other kind the XML stays empty,
    // and the view shows the message lines.
    const int kind = GetRichClipboardKind();
    if ((kind == RICH_CLIPBOARD_TEXT || kind == RICH_CLIPBOARD_RICHVIEW || kind == RICH_CLIPBOARD_RTF ||
         kind == RICH_CLIPBOARD_HTML) &&
        m_PasteIntoScratch())
        GetXMLFormRE(xml, m_Scratch);
    view.content.AddText("The question could not be parsed with the current settings.", 0, 0, true);
    view.content.AddText("Text sources for parsing is:", 0, 0, true);
    view.content.AddText("", 0, 0, true);
    AppendXMLToRichView(xml, view);
}

// The editors' clipboard through the window system's clipboard: the archive filled on every change, the
// road a paste into the question editor takes, the pictures of pasted pages fetched from a loopback
// server, and documents copied from a real browser and a real word processor.
#include "editing/Editorfrm.h"
#include "model/items/Datatypes.h"
#include "platform/richtext/PlainText.h"
#include "platform/richtext/RichXml.h"
#include "tests/interchange/parsers/PasteTestSupport.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/platform/qt/RichTestDocs.h"
#include "tests/support/qt/LoopbackServer.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTextCursor>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

namespace lf::test
{
namespace
{

void Copy(QMimeData* data)
{
    QGuiApplication::clipboard()->setMimeData(data);
    QApplication::processEvents();
}

QMimeData* Mime(std::initializer_list<std::pair<const char*, std::string>> formats)
{
    auto* data = new QMimeData;
    for (const auto& [format, bytes] : formats)
    {
        if (std::string(format) == "text/plain")
            data->setText(QString::fromStdString(bytes));
        else if (std::string(format) == "text/html")
            data->setHtml(QString::fromStdString(bytes));
        else
            data->setData(QString::fromLatin1(format), QByteArray::fromStdString(bytes));
    }
    return data;
}

std::string Png(int width, int height)
{
    return lf::test::SolidPng(width, height, Qt::blue).data;
}

QByteArray PngReply(const std::string& png)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
           QByteArray::number(static_cast<int>(png.size())) + "\r\nConnection: close\r\n\r\n" +
           QByteArray::fromStdString(png);
}

// The size a placeholder picture is drawn at.
std::string PlaceholderSize(const SRichPicture& picture)
{
    if (picture.format != "svg")
        return "no placeholder";
    const auto attribute = [&](const std::string& name)
    {
        const std::size_t at = picture.data.find(name + "=\"");
        return picture.data.substr(at + name.size() + 2,
                                   picture.data.find('"', at + name.size() + 2) - at - name.size() - 2);
    };
    return attribute("width") + "x" + attribute("height");
}

const SRichItem* FindText(const RichContent& content, const std::string& text)
{
    for (const SRichItem& item : content.items)
        if (item.IsText() && item.text == text)
            return &item;
    return nullptr;
}

class EditorClipboardTest : public MainWindowHarness, public ::testing::Test
{
protected:
    ~EditorClipboardTest() override { QGuiApplication::clipboard()->clear(); }

    void EditFirstQuestion()
    {
        OpenBook(ThreeQuestions, EPhase::Edit);
        StartSession();
        Main().activateWindow();
        Editor().setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), &Editor());
        Editor().ClearContent();
        Editor().InsertText("Start ");
        // What the setup wrote is a step of its own, as leaving the editor makes it.
        Probe().OnStorageData(nullptr);
    }
    lf::qt::RichViewEdit& Editor() { return *Probe().DescriptionEditor(); }
    RichDocument& Doc() { return Editor().Document(); }
    std::string EditorText() { return RichPlainText(Doc().content); }
    int Pictures()
    {
        int count = 0;
        for (const SRichItem& item : Doc().content.items)
            count += item.IsPicture() ? 1 : 0;
        return count;
    }
    CClipboardArchive& Archive() { return *Storage().GetClipboardArchive(); }
    SClipboardArchiveItem TextEntry(int index)
    {
        SClipboardArchiveItem entry;
        EXPECT_TRUE(Archive().GetTextItem(index, entry));
        return entry;
    }
};

// --- The archive ---

TEST_F(EditorClipboardTest, EveryChangeIsArchivedAndTheListHearsOfItOnlyOnceAPhaseWasChosen)
{
    Start();
    std::vector<EFormEvent> listEvents;
    struct SUntrace
    {
        FormManager& manager;
        ~SUntrace() { manager.SetTrace(nullptr); }
    } untrace{windows->GetFormManager()};
    windows->GetFormManager().SetTrace(
        [&](EFormTarget target, EFormEvent event, const SFormRecord&)
        {
            if (target == EFormTarget::ListWindow)
                listEvents.push_back(event);
        });

    Copy(Mime({{"text/plain", "a\tb\r\nc"}}));
    ASSERT_EQ(Archive().GetTextCount(), 1);
    EXPECT_EQ(TextEntry(0).Text, "a    b  c");
    EXPECT_EQ(TextEntry(0).Kind, 3);
    EXPECT_EQ(TextEntry(0).RowCount, 0);
    EXPECT_TRUE(TextEntry(0).RichText.empty());
    EXPECT_GT(TextEntry(0).Time, 0.0);
    // Before any phase the list window hears nothing.
    EXPECT_TRUE(listEvents.empty());

    OpenBook(ThreeQuestions, EPhase::Edit);
    StartSession();
    listEvents.clear();
    // Rich text of another program, as HTML and as RTF alone: rich entries that paste back with their look.
    Copy(Mime({{"text/html", "<p>html <b>bold</b></p>"}, {"text/plain", "html bold"}}));
    Copy(Mime({{"text/rtf", "{\\rtf1 rtf\\tab {\\i italic}}"}}));
    ASSERT_EQ(Archive().GetTextCount(), 3);
    for (int index : {1, 2})
    {
        EXPECT_EQ(TextEntry(index).Kind, 5);
        RichDocument back;
        ASSERT_EQ(ReadRichXml(TextEntry(index).RichText, back), RichXmlResult::Loaded);
    }
    EXPECT_EQ(TextEntry(1).Text, "html bold");
    EXPECT_EQ(TextEntry(2).Text, "rtf    italic");
    EXPECT_EQ(std::count(listEvents.begin(), listEvents.end(), EFormEvent::ClipboardChanged), 2);

    // Three questions copied inside the program: one question set, no text entry.
    const int texts = Archive().GetTextCount();
    for (int i = 0; i < Items().GetCount(); ++i)
        Items().GetItem(i)->SetStatus(qsSelected, true);
    ASSERT_TRUE(Storage().CopyToClipboardAsXML(&Items()));
    QApplication::processEvents();
    ASSERT_EQ(Archive().GetCount(), 1);
    SClipboardArchiveItem set;
    ASSERT_TRUE(Archive().GetItem(0, set));
    EXPECT_EQ(set.Kind, 1);
    EXPECT_EQ(set.RowCount, 3);
    EXPECT_EQ(set.Text, Plain(Items().GetItem(0)->GetQuestionText()));
    EXPECT_EQ(Archive().GetTextCount(), texts);
}

// "Über" with a U and a combining diaeresis: every road into the archive keeps the mark, as the editor does.
TEST_F(EditorClipboardTest, TheArchiveKeepsCombiningMarksFromEveryRoad)
{
    const std::string word = "U\xCC\x88"
                             "ber";
    EditFirstQuestion();
    Editor().ClearContent();
    // Typed as a keyboard with the mark on a key of its own sends it: one key, one character.
    for (const QChar ch : QString::fromStdString(word))
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&Editor(), &press);
    }
    ASSERT_EQ(EditorText(), word);
    Editor().SelectAll();
    Trigger("m_CopyBtn");
    Copy(Mime({{"text/plain", word}}));
    Copy(Mime({{"text/html", "<p>" + word + " U&#776;ber</p>"}}));
    Copy(Mime({{"text/rtf", "{\\rtf1\\ansi U\\u776?ber}"}}));
    ASSERT_EQ(Archive().GetTextCount(), 4);
    EXPECT_EQ(TextEntry(0).Text, word);
    EXPECT_EQ(TextEntry(1).Text, word);
    EXPECT_EQ(TextEntry(2).Text, word + " " + word);
    EXPECT_EQ(TextEntry(3).Text, word);
}

TEST_F(EditorClipboardTest, EditButtonsFollowTheFocusTheClipboardAndTheArchive)
{
    EditFirstQuestion();
    Copy(Mime({{"application/x-other", "x"}}));
    EXPECT_TRUE(Probe().FindAction("m_CutBtn")->isEnabled());
    EXPECT_FALSE(Probe().FindAction("m_PasteBtn")->isEnabled());
    EXPECT_FALSE(Probe().FindAction("m_PasteArchiveBtn")->isEnabled());
    // A bitmap alone can be pasted into a rich-text editor.
    auto* bitmap = new QMimeData;
    bitmap->setImageData(QImage(4, 4, QImage::Format_RGB32));
    Copy(bitmap);
    EXPECT_TRUE(Probe().FindAction("m_PasteBtn")->isEnabled());
    Copy(Mime({{"text/plain", "words"}}));
    EXPECT_TRUE(Probe().FindAction("m_PasteBtn")->isEnabled());
    EXPECT_TRUE(Probe().FindAction("m_PasteArchiveBtn")->isEnabled());
}

// --- The road of a paste ---

TEST_F(EditorClipboardTest, PasteTakesTheRoadOfWhatTheClipboardOffers)
{
    EditFirstQuestion();

    // A bitmap alone: the editor's own paste inserts it.
    auto* bitmap = new QMimeData;
    bitmap->setImageData(QImage(5, 4, QImage::Format_RGB32));
    Copy(bitmap);
    Trigger("m_PasteBtn");
    EXPECT_EQ(Pictures(), 1);

    // A picture with HTML: the picture, the HTML importer is not used.
    auto* pictureAndHtml = Mime({{"text/html", "<p>from html</p>"}});
    pictureAndHtml->setImageData(QImage(5, 4, QImage::Format_RGB32));
    Copy(pictureAndHtml);
    Trigger("m_PasteBtn");
    EXPECT_EQ(Pictures(), 2);
    EXPECT_EQ(EditorText().find("from html"), std::string::npos);

    // HTML with RTF: the text paste declines and the editor's own paste inserts the formatted content.
    Copy(Mime({{"text/html", "<p>both <b>bold</b></p>"},
               {"text/rtf", "{\\rtf1 both {\\b bold}}"},
               {"text/plain", "both bold"}}));
    Trigger("m_PasteBtn");
    const SRichItem* bold = FindText(Doc().content, "bold");
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(Doc().styles.textStyles[static_cast<std::size_t>(bold->styleNo)].bold);

    // RTF alone, through our reader.
    Copy(Mime({{"text/rtf", "{\\rtf1 {\\i slanted}}"}}));
    Trigger("m_PasteBtn");
    const SRichItem* slanted = FindText(Doc().content, "slanted");
    ASSERT_NE(slanted, nullptr);
    EXPECT_TRUE(Doc().styles.textStyles[static_cast<std::size_t>(slanted->styleNo)].italic);

    // Plain text: its addresses become links.
    Copy(Mime({{"text/plain", " see www.example.org now"}}));
    Trigger("m_PasteBtn");
    const SRichItem* link = FindText(Doc().content, "www.example.org");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->tag, "www.example.org");
    EXPECT_TRUE(Doc().styles.textStyles[static_cast<std::size_t>(link->styleNo)].jump);
}

TEST_F(EditorClipboardTest, HtmlAloneIsImportedAsOneStepAndAnEmptyImportFallsToTheEditorsPaste)
{
    EditFirstQuestion();
    const std::string before = EditorText();
    Copy(Mime({{"text/html", "<p>one <b>two</b></p><p>three</p>"}}));
    Trigger("m_PasteBtn");
    EXPECT_EQ(EditorText(), before + "one two\r\nthree");
    // One Undo takes the whole paste back.
    Trigger("m_UndoBtn");
    EXPECT_EQ(EditorText(), before);

    // HTML that imports as nothing: the editor's own paste follows with the text beside it.
    Copy(Mime({{"text/html", "<p></p>"}, {"text/plain", "plain twin"}}));
    Trigger("m_PasteBtn");
    EXPECT_EQ(EditorText(), before + "plain twin");

    // Clear empties the main editor as one step; Undo brings the text back.
    Trigger("Clear1");
    Editor().SelectAll();
    Trigger("Clear1");
    EXPECT_EQ(EditorText(), "");
    Trigger("m_UndoBtn");
    EXPECT_EQ(EditorText(), before + "plain twin");
}

// Edit > Clear empties the focused editor, whatever is selected in it and wherever its caret stands, as
// one step that Undo takes back: the question's rich text, the "#" field, a one-line field and a rich
// editor of the docked frame.
TEST_F(EditorClipboardTest, ClearEmptiesTheFocusedEditorAsOneUndoStep)
{
    WriteValueToRegistry("ViewMode", ToNumber(EQuestionStyle::Moodle));
    EditFirstQuestion();
    const struct
    {
        const char* editor;
        const char* pane;
    } editors[] = {{"m_DescriptionStr", "m_QuestionBtn"},
                   {"m_LayerStr", "m_QuestionBtn"},
                   {"m_pQuestionNameStr", "m_QuestionBtn"},
                   {"m_pAnswer2RVE", "m_AnswerBtn"}};
    for (const auto& [name, pane] : editors)
    {
        SCOPED_TRACE(name);
        Click(pane);
        // The editor of that name: Undo shows the question again, in a frame built anew.
        const auto find = [this, name = name]
        { return std::string_view(name) == "m_DescriptionStr" ? &Editor() : Child<QWidget>(name); };
        QWidget* editor = find();
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), editor);
        const auto text = [find]
        {
            QWidget* shown = find();
            if (auto* line = qobject_cast<QLineEdit*>(shown))
                return line->text().toStdString();
            return qobject_cast<QTextEdit*>(shown)->toPlainText().toStdString();
        };
        // Some text typed, then the caret at its start and nothing selected.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
        {
            line->selectAll();
            QTest::keyClicks(line, "12");
            line->setCursorPosition(0);
        }
        else
        {
            auto* rich = qobject_cast<lf::qt::RichViewEdit*>(editor);
            rich->InsertText("two words");
            QTextCursor caret = rich->textCursor();
            caret.movePosition(QTextCursor::Start);
            rich->setTextCursor(caret);
        }
        const std::string before = text();
        ASSERT_FALSE(before.empty());
        Trigger("Clear1");
        EXPECT_EQ(text(), "");
        Trigger("m_UndoBtn");
        EXPECT_EQ(text(), before);
    }
}

TEST_F(EditorClipboardTest, CutCopyAndPasteWorkOnAPlainField)
{
    EditFirstQuestion();
    auto* layer = Child<QLineEdit>("m_LayerStr");
    layer->setFocus();
    QApplication::processEvents();
    layer->setText("12");
    layer->selectAll();
    Trigger("m_CutBtn");
    EXPECT_EQ(layer->text(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "12");
    Trigger("m_PasteBtn");
    Trigger("m_PasteBtn");
    EXPECT_EQ(layer->text(), "1212");
}

TEST_F(EditorClipboardTest, SelectAllActsOnTheFocusedFieldAndTheMenuKeepsTheRichEditor)
{
    WriteValueToRegistry("ViewMode", ToNumber(EQuestionStyle::Moodle));
    EditFirstQuestion();
    // Ctrl+A in the one-line number boxes of the question's header selects their text, which the digits
    // typed next replace.
    const std::pair<const char*, const char*> boxes[] = {{"m_pDefaultQuestionGrade", "35"},
                                                         {"m_pPenaltyFactor", "0.25"}};
    for (const auto& [name, typed] : boxes)
    {
        auto* box = Child<QLineEdit>(name);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->setText("12");
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(box->selectedText(), "12") << name;
        QTest::keyClicks(box, typed);
        EXPECT_EQ(box->text().toStdString(), typed) << name;
    }
    // Edit > Select All on the rich editor that has the focus.
    Editor().setFocus();
    QApplication::processEvents();
    Trigger("SelectAll1");
    EXPECT_EQ(Editor().textCursor().selectedText().toStdString(), "Start ");
}

// --- The picture loader ---

TEST_F(EditorClipboardTest, PictureLoaderFetchesEachNameOnceAndDrawsPlaceholdersAtTheSizeAsked)
{
    Start();
    const std::string png = Png(6, 5);
    LoopbackServer server(PngReply(png));
    Main().ClearImportedImageCache();

    // An unreachable address: the placeholder of the size asked, 23 x 22 without one.
    LoopbackServer silent(QByteArray{});
    const std::string refused = "http://127.0.0.1:1/none.png";
    EXPECT_EQ(PlaceholderSize(Main().RvHtmlImporterImageRequired2(refused, 0, 0, true)), "23x22");
    EXPECT_EQ(PlaceholderSize(Main().RvHtmlImporterImageRequired2(refused + "?b", 40, 30, true)), "40x30");

    // A placeholder handed out while fetching is off is not cached: the fetch follows later.
    const std::string address = server.Url("/pic.png");
    EXPECT_EQ(PlaceholderSize(Main().RvHtmlImporterImageRequired2(address, 0, 0, false)), "23x22");
    EXPECT_EQ(server.requests, 0);
    // The same name twice (in any case): one GET.
    EXPECT_EQ(Main().RvHtmlImporterImageRequired2(address, 0, 0, true).data, png);
    EXPECT_EQ(Main().RvHtmlImporterImageRequired2(server.Url("/PIC.png"), 0, 0, true).data, png);
    EXPECT_EQ(server.requests, 1);
    Main().ClearImportedImageCache();

    // A relative source is asked for in the page's folder; a source with a colon as it stands.
    const std::string folder = server.Url("/pages/");
    const int fetched = server.requests;
    Copy(Mime({{"text/html", "<html><head><base href=\"" + folder +
                                 "index.html\"></head><body><p>x<img "
                                 "src=\"img/a.png\"><img src=\"" +
                                 server.Url("/full.png") + "\"><img src=\"img/a.png\"></p></body></html>"}}));
    // The archive's capture of the copy fetched nothing.
    EXPECT_EQ(server.requests, fetched);
    ASSERT_GT(Archive().GetTextCount(), 0);
    server.request.clear();
    EditFirstQuestion();
    Trigger("m_PasteBtn");
    EXPECT_TRUE(server.request.contains("GET /pages/img/a.png "));
    EXPECT_TRUE(server.request.contains("GET /full.png "));
    EXPECT_EQ(server.request.count("GET "), 2);
    EXPECT_EQ(Pictures(), 3);
    for (const SRichItem& item : Doc().content.items)
    {
        if (item.IsPicture())
        {
            EXPECT_EQ(item.picture.format, "png");
        }
    }
}

// Quick Edit pastes as the main window's editors do: a copied page brings its picture, a copied address
// becomes a link.
TEST_F(EditorClipboardTest, QuickEditPastesPagesWithTheirPicturesAndAddressesAsLinks)
{
    const std::string png = Png(6, 5);
    LoopbackServer server(PngReply(png));
    EditFirstQuestion();
    bool shown = false;
    dialogs.AnswerModal(
        [&](QDialog& dialog)
        {
            shown = true;
            lf::qt::RichViewEdit& editor = static_cast<TEditorForm&>(dialog).Editor();
            editor.moveCursor(QTextCursor::End);
            Copy(Mime({{"text/html", "<p>pic <img src=\"" + server.Url("/q.png") + "\"></p>"}}));
            editor.paste();
            Copy(Mime({{"text/plain", " see www.example.org now"}}));
            editor.paste();
            const RichDocument& doc = editor.Document();
            const auto picture = std::find_if(doc.content.items.begin(), doc.content.items.end(),
                                              [](const SRichItem& item) { return item.IsPicture(); });
            EXPECT_NE(picture, doc.content.items.end());
            if (picture != doc.content.items.end())
            {
                EXPECT_EQ(picture->picture.data, png);
            }
            const SRichItem* link = FindText(doc.content, "www.example.org");
            EXPECT_NE(link, nullptr);
            if (link)
            {
                EXPECT_EQ(link->tag, "www.example.org");
                EXPECT_TRUE(doc.styles.textStyles[static_cast<std::size_t>(link->styleNo)].jump);
            }
            return TEditorForm::kCancel;
        });
    Click("m_QuickEditBtn");
    EXPECT_TRUE(shown);
    EXPECT_EQ(server.requests, 1);
}

// The Clear button empties the main editor, wherever the focus is, as one step Undo takes back.
TEST_F(EditorClipboardTest, TheClearButtonEmptiesTheMainEditorAsOneUndoStep)
{
    EditFirstQuestion();
    Editor().InsertText("more");
    auto* clear = Child<QAction>("ToolButton1");
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->toolTip().toStdString(), "Clear");
    EXPECT_EQ(clear->statusTip().toStdString(), "Clear the current text field.");
    QWidget* button = Child<QToolBar>("m_pToolbar3Panel")->widgetForAction(clear);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisibleTo(&Main()));

    auto* layer = Child<QLineEdit>("m_LayerStr");
    layer->setText("7");
    layer->setFocus();
    static_cast<QAbstractButton*>(button)->click();
    EXPECT_EQ(EditorText(), "");
    EXPECT_EQ(layer->text().toStdString(), "7");
    Editor().setFocus();
    Trigger("m_UndoBtn");
    EXPECT_EQ(EditorText(), "Start more");
}

TEST_F(EditorClipboardTest, FileAddressWithAnEscapedBlankFindsTheFile)
{
    Start();
    TempDir dir;
    std::filesystem::create_directories(dir.file("my pics"));
    const std::string png = Png(3, 3);
    WriteFile(dir.file("my pics/p.png"), png);
    const std::string url =
        "file://" +
        QUrl::toPercentEncoding(QString::fromStdString(dir.file("my pics/p.png")), "/").toStdString();
    ASSERT_NE(url.find("my%20pics"), std::string::npos);
    EXPECT_EQ(Main().RvHtmlImporterImageRequired2(url, 0, 0, true).data, png);
    Main().ClearImportedImageCache();
}

TEST_F(EditorClipboardTest, TextZoomShiftsEveryStyleOfTheSheet)
{
    EditFirstQuestion();
    const int smallest = Main().GetMinFontSize(&Editor());
    ASSERT_GT(smallest, 0);
    Main().ShiftFontSizes(&Editor(), 3, true);
    EXPECT_EQ(Main().GetMinFontSize(&Editor()), smallest + 3);
    EXPECT_EQ(Main().GetMinFontSize(nullptr), -1);
}

// --- Documents of real programs ---

TEST_F(EditorClipboardTest, PageCopiedInABrowserPastesWithBoldListTableAndPicture)
{
    const std::string png = ReadFile(DataFile("browser/pic.png"));
    LoopbackServer server(PngReply(png));
    std::string html = ReadFile(DataFile("browser/chromium-clipboard.html"));
    const std::string recorded = "http://127.0.0.1:8765/";
    for (std::size_t at = html.find(recorded); at != std::string::npos; at = html.find(recorded))
        html.replace(at, recorded.size(), server.Url("/"));
    EditFirstQuestion();
    Copy(Mime({{"text/html", html}, {"text/plain", "Capitals of Europe"}}));
    Trigger("m_PasteBtn");

    const SRichItem* bold = FindText(Doc().content, "capital of France");
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(Doc().styles.textStyles[static_cast<std::size_t>(bold->styleNo)].bold);
    // The list's items are paragraphs of their own.
    for (const char* entry : {"Lyon", "Nice"})
    {
        const SRichItem* item = FindText(Doc().content, entry);
        ASSERT_NE(item, nullptr) << entry;
        EXPECT_TRUE(item->newParagraph) << entry;
    }
    const SRichItem* table = nullptr;
    const SRichItem* picture = nullptr;
    for (const SRichItem& item : Doc().content.items)
    {
        table = item.IsTable() ? &item : table;
        picture = item.IsPicture() ? &item : picture;
    }
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->table->rows.size(), 3u);
    EXPECT_EQ(RichPlainText(table->table->rows[2][1].content), "Madrid");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->picture.data, png);
    EXPECT_EQ(picture->width, 40);
    EXPECT_EQ(picture->height, 30);
    EXPECT_EQ(server.requests, 1);
    EXPECT_NE(EditorText().find("Grüße – €"), std::string::npos);
}

TEST_F(EditorClipboardTest, QuizWrittenInAWordProcessorParsesAlikeAsHtmlAndAsRtf)
{
    struct SCase
    {
        const char* format;
        const char* file;
    };
    for (const SCase c : {SCase{"text/html", "writer/quiz.html"}, SCase{"text/rtf", "writer/quiz.rtf"}})
    {
        SCOPED_TRACE(c.format);
        OpenBook(ThreeQuestions, EPhase::Edit);
        StartSession();
        Prefs().m_ParserNumberingType = 1;
        Prefs().m_ParserNumberingFormat = 0;
        Prefs().m_ParserFeedbackExist = false;
        Copy(Mime({{c.format, ReadFile(DataFile(c.file))}}));
        // Only what the parse says: the book the case before changed was closed with a question.
        dialogs.messages.clear();
        Trigger("Parse1");
        EXPECT_TRUE(dialogs.messages.empty());
        ASSERT_EQ(Items().GetCount(), 4);
        CBaseItem* made = Items().GetCurrentItem();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetLayersStr(), "12");
        EXPECT_EQ(Plain(made->GetQuestionText()), "What is the capital of France?");
        ASSERT_EQ(made->GetAnswerCount(), 3);
        EXPECT_EQ(AnswerOf(made, 0)->Correct, "0");
        EXPECT_EQ(AnswerOf(made, 1)->Correct, "1");
        EXPECT_EQ(AnswerOf(made, 2)->Correct, "0");
        EXPECT_EQ(Plain(AnswerOf(made, 1)->AnswerText), "Paris");
    }
}

} // namespace
} // namespace lf::test

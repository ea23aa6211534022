// Exams written in a word processor with its automatic numbering (tests/data/writer/README.md), put on the
// clipboard as the word processor's HTML, RTF or plain text and parsed as a whole exam: every question
// comes back with its own text and answers, a note's text with its mark.
#include "tests/interchange/parsers/PasteTestSupport.h"

#include "interchange/parsers/ScratchPaste.h"
#include "platform/sys/Clipboard.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace lf::test;

namespace
{

struct SWriterQuestion
{
    std::string number;
    std::string text;
    std::vector<std::string> answers;

    bool operator==(const SWriterQuestion&) const = default;
    friend void PrintTo(const SWriterQuestion& q, std::ostream* out)
    {
        *out << "{" << q.number << " \"" << q.text << "\":";
        for (const std::string& answer : q.answers)
            *out << " \"" << answer << "\"";
        *out << "}";
    }
};

struct SWriterExamPaste
{
    const char* name;
    const char* format;
    const char* file;
    SParserOptions options;
    std::vector<SWriterQuestion> questions;
};

class WriterListPaste : public testing::TestWithParam<SWriterExamPaste>
{
};

std::vector<SWriterQuestion> PastedQuestions(ParserBook& book)
{
    std::vector<SWriterQuestion> parsed;
    for (int i = 0; i < book.items.GetCount(); ++i)
    {
        CBaseItem* item = book.Item(i);
        SWriterQuestion q{item->GetLayersStr(), Plain(item->GetQuestionText()), {}};
        for (int a = 0; a < item->GetAnswerCount(); ++a)
            q.answers.push_back(Plain(AnswerOf(item, a)->AnswerText));
        parsed.push_back(std::move(q));
    }
    return parsed;
}

SParserOptions AnswerLabels(int format)
{
    SParserOptions options = Letters();
    options.numberingFormat = format;
    return options;
}

// The word processor's file put on the clipboard in the format, pasted and parsed as a whole exam into the
// book; false when it could not be pasted or the parse failed.
bool PasteWriterFile(ParserBook& book, const char* format, const char* file, const SParserOptions& options)
{
    lf::sys::MemoryClipboard clipboard;
    lf::sys::SetClipboard(&clipboard);
    std::string data = ReadFile(DataFile(std::string("writer/") + file));
    if (data.starts_with("\xEF\xBB\xBF")) // the text file's byte-order mark, which no clipboard text has
        data.erase(0, 3);
    clipboard.SetData(format, data);
    lf::RichDocument paste;
    const bool pasted = PasteClipboardIntoScratch(paste, {}, false);
    lf::sys::SetClipboard(nullptr);
    return pasted && ParseAndInsertQuestionsFromClipboard(paste, nullptr, false, book.Context(options)).ok;
}

} // namespace

TEST_P(WriterListPaste, EveryQuestionKeepsItsOwnTextAndAnswers)
{
    ParserBook book;
    ASSERT_TRUE(PasteWriterFile(book, GetParam().format, GetParam().file, GetParam().options));
    EXPECT_EQ(PastedQuestions(book), GetParam().questions);
}

const std::vector<std::string> kPlanets = {"Mercury", "Venus"};
const std::vector<std::string> kJourney = {"2 hours", "2.5 hours", "3 hours"};
const std::string kTrain =
    "Use the following information to answer question 13.|A train leaves at 9:00 and arrives "
    "at 11:30.||***************||How long is the journey?";

// The exam numbered "11)" with answers "(a)": HTML shows them as "11." and "a.", as a browser does. The
// word processor's plain text leaves its notes out.
INSTANTIATE_TEST_SUITE_P(
    Bracketed, WriterListPaste,
    testing::Values(
        SWriterExamPaste{
            "Html",
            lf::sys::kClipboardHtml,
            "bracketed-exam.html",
            AnswerLabels(0),
            {{"11",
              "Which gas do plants take in?",
              {"Oxygen", "Carbon dioxidei|iPlants also give off some of it at night."}},
             {"12", "Which planet is closest to the Sun?1|1Dwarf planets are not counted.", kPlanets},
             {"13", kTrain, kJourney}}},
        SWriterExamPaste{
            "Rtf",
            lf::sys::kClipboardRtf,
            "bracketed-exam.rtf",
            AnswerLabels(2),
            {{"11",
              "Which gas do plants take in?",
              {"Oxygen", "Carbon dioxidei|iPlants also give off some of it at night."}},
             {"12", "Which planet is closest to the Sun?1|1Dwarf planets are not counted.", kPlanets},
             {"13", kTrain, kJourney}}},
        SWriterExamPaste{"PlainText",
                         lf::sys::kClipboardText,
                         "bracketed-exam.txt",
                         AnswerLabels(2),
                         {{"11", "Which gas do plants take in?", {"Oxygen", "Carbon dioxidei"}},
                          {"12", "Which planet is closest to the Sun?1", kPlanets},
                          {"13", kTrain, kJourney}}}),
    [](const testing::TestParamInfo<SWriterExamPaste>& info) { return std::string(info.param.name); });

// The shared text in front of a question and the question's own text, as Plain() reads the stored text.
std::string WithShared(const std::string& shared, const std::string& own)
{
    return shared + "||***************||" + own;
}

const std::string kTenApples = "Ten apples were shared equally between two children.";
const std::vector<std::string> kNumberedExam[] = {
    {"Four", "Five", "Six"}, {"Yes", "No"}, {}, {"0.5", "0.25"}, {"Run", "Table", "Quickly"}};

std::vector<SWriterQuestion> NumberedExam()
{
    return {{"1.1", WithShared(kTenApples, "How many apples did each child get?"), kNumberedExam[0]},
            {"1.2", WithShared(kTenApples, "Is the number of apples even?1|1Zero counts as an even number."),
             kNumberedExam[1]},
            {"1.3", "Explain why zero is an even number.", kNumberedExam[2]},
            {"1.4", "Which number is larger?", kNumberedExam[3]},
            {"2.5", "Which word is a noun?", kNumberedExam[4]}};
}

// In plain text nothing is bold or italic: the header, the instruction and the passage are text in front
// of every question, the second header is a line after the last answer of question 4 and is left out with
// the "Answer:" line; the word processor's plain text leaves the footnote's text out.
std::vector<SWriterQuestion> NumberedExamAsText()
{
    const std::string shared =
        "Chapter 1: Numbers|Use the following information to answer questions 1 through 2.|" + kTenApples;
    return {{"1", WithShared(shared, "How many apples did each child get?"), kNumberedExam[0]},
            {"2", WithShared(shared, "Is the number of apples even?1"), kNumberedExam[1]},
            {"3", WithShared(shared, "Explain why zero is an even number."), kNumberedExam[2]},
            {"4", WithShared(shared, "Which number is larger?"), kNumberedExam[3]},
            {"5", WithShared(shared, "Which word is a noun?"), kNumberedExam[4]}};
}

// The exam numbered "1." with answers "a.", an open question (3) right before a question with answers.
INSTANTIATE_TEST_SUITE_P(
    Numbered, WriterListPaste,
    testing::Values(SWriterExamPaste{"Html", lf::sys::kClipboardHtml, "numbered-exam.html", AnswerLabels(0),
                                     NumberedExam()},
                    SWriterExamPaste{"Rtf", lf::sys::kClipboardRtf, "numbered-exam.rtf", AnswerLabels(0),
                                     NumberedExam()},
                    SWriterExamPaste{"PlainText", lf::sys::kClipboardText, "numbered-exam.txt",
                                     AnswerLabels(0), NumberedExamAsText()}),
    [](const testing::TestParamInfo<SWriterExamPaste>& info) { return std::string(info.param.name); });

namespace
{

// A question of the two exams below: its number, its own text (the question, then its statements with
// their numbers left out: HTML shows "1)" as "1.") and its answers.
struct SOwnQuestion
{
    std::string number;
    std::string text;
    std::vector<std::string> answers;
};

struct SWriterPartsPaste
{
    const char* name;
    const char* format;
    const char* file;
    std::vector<SOwnQuestion> questions;
    // The numbers as HTML shows them, where they differ: the word processor starts a new list after a
    // nested list of another style, which a browser numbers from 1 again.
    std::vector<std::string> numbers = {};
};

// A paragraph without the list number it begins with ("1) ", "2. ", "ii. ").
std::string WithoutListNumber(const std::string& paragraph)
{
    std::size_t at = 0;
    while (at < paragraph.size() && ((paragraph[at] >= '0' && paragraph[at] <= '9') || paragraph[at] == 'i'))
        ++at;
    if (at > 0 && at + 1 < paragraph.size() && (paragraph[at] == '.' || paragraph[at] == ')') &&
        paragraph[at + 1] == ' ')
        return paragraph.substr(at + 2);
    return paragraph;
}

// The question's own text: after the shared texts, with the list numbers of its paragraphs left out.
std::string OwnText(const std::string& text)
{
    const std::string separator = "||***************||";
    const std::size_t shared = text.rfind(separator);
    std::string own = shared == std::string::npos ? text : text.substr(shared + separator.size());
    std::string result;
    for (std::size_t start = 0;;)
    {
        const std::size_t end = own.find('|', start);
        result += (start ? "|" : "") + WithoutListNumber(own.substr(start, end - start));
        if (end == std::string::npos)
            return result;
        start = end + 1;
    }
}

class WriterPartsPaste : public testing::TestWithParam<SWriterPartsPaste>
{
};

const std::vector<SOwnQuestion> kCellsAndGenetics = {
    {"1",
     "Which organelle makes most of the cell's ATP?|Select one:",
     {"Nucleus", "Mitochondrion", "Ribosome"}},
    {"2", "Which structure is found in plant cells only?", {"Cell wall", "Cell membrane", "Cytoplasm"}},
    {"3",
     "Which of these statements about enzymes are true?|Enzymes speed up reactions.|Enzymes are used up in "
     "the "
     "reactions they speed up.",
     {"1 only", "2 only", "Both 1 and 2"}},
    {"4", "What do ribosomes make?|Select one:", {"Proteins", "Lipids"}},
    {"5", "Explain why cells divide.", {}},
    {"6", "Where does photosynthesis take place?", {"Chloroplast", "Vacuole", "Nucleus"}},
    {"7", "Which molecule carries genetic information?", {"DNA", "Glucose"}},
    {"8",
     "Which of these statements about diffusion are true?|Particles move from high to low concentration.|"
     "Diffusion needs energy from the cell.",
     {"1 only", "Both"}},
    {"9", "What controls what enters and leaves the cell?|Select one:", {"Cell membrane", "Cell wall"}},
    {"10", "Describe the job of the nucleus.", {}},
    {"1", "What is a gene?", {"A section of DNA", "A type of cell"}},
    {"2", "How many chromosomes does a human body cell hold?|Select one:", {"23", "46", "92"}},
    {"3",
     "Which of these statements about alleles are true?|An allele is a form of a gene.|Every allele is "
     "dominant.",
     {"1 only", "2 only", "Both"}},
    {"4", "What is a mutation?", {"A change in DNA", "A kind of cell division"}},
    {"5", "Explain what a carrier of a genetic disorder is.", {}},
    {"6", "Which cell division makes gametes?", {"Mitosis", "Meiosis"}},
    {"7", "Who first studied inheritance in pea plants?|Select one:", {"Gregor Mendel", "Charles Darwin"}},
    {"8", "What does homozygous mean?", {"Two identical alleles", "Two different alleles"}}};

const std::vector<SOwnQuestion> kHistoryAndGeography = {
    {"1", "In which year did the First World War begin?", {"1914", "1918", "1939"}},
    {"2", "Which country did Napoleon rule?|Select one:", {"France", "Spain"}},
    {"3",
     "Which of these statements about the Romans are true?|They built roads across their empire.|They spoke "
     "Greek only.",
     {"i only", "ii only", "Both"}},
    {"4", "Who wrote the Declaration of Independence?", {"Thomas Jefferson", "George Washington"}},
    {"5", "Explain why the Berlin Wall was built.", {}},
    {"6", "Which empire built Machu Picchu?|Select one:", {"The Inca", "The Aztecs"}},
    {"7", "What was the Renaissance?", {"A rebirth of art and learning", "A war in Italy"}},
    {"8", "Which ship sank in 1912?", {"Titanic", "Lusitania"}},
    {"9",
     "Which of these statements about the printing press are true?|Gutenberg built one around 1440.|It made "
     "books cheaper.",
     {"i only", "Both"}},
    {"1", "Which river flows through Cairo?", {"The Nile", "The Amazon"}},
    {"2", "What is the capital of Japan?|Select one:", {"Tokyo", "Kyoto", "Osaka"}},
    {"3", "Describe what a delta is.", {}},
    {"4", "Which is the largest ocean?", {"Pacific", "Atlantic"}},
    {"5",
     "Which of these statements about deserts are true?|Some deserts are cold.|Every desert is covered in "
     "sand.",
     {"i only", "ii only", "Both"}},
    {"6", "Which continent is Kenya in?", {"Africa", "Asia"}},
    {"7", "Which mountain is the highest on Earth?", {"Everest", "K2"}}};

} // namespace

// Two exams written with the word processor's automatic numbering (tests/data/writer/README.md): numbered
// instructions, a second part or exam whose numbers start again at 1, numbered statements under questions,
// open questions, "Select one:" lines and an answer key. On every road each question comes back with its
// own text and answers, and neither the instructions nor the key become questions.
TEST_P(WriterPartsPaste, EveryQuestionComesBackWithItsOwnTextAndAnswers)
{
    ParserBook book;
    ASSERT_TRUE(PasteWriterFile(book, GetParam().format, GetParam().file, AnswerLabels(0)));
    std::vector<SOwnQuestion> got;
    for (const SWriterQuestion& q : PastedQuestions(book))
        got.push_back({q.number, OwnText(q.text), q.answers});
    ASSERT_EQ(got.size(), GetParam().questions.size());
    for (std::size_t i = 0; i < got.size(); ++i)
    {
        SCOPED_TRACE("question " + std::to_string(i + 1));
        EXPECT_EQ(got[i].number,
                  GetParam().numbers.empty() ? GetParam().questions[i].number : GetParam().numbers[i]);
        EXPECT_EQ(got[i].text, GetParam().questions[i].text);
        EXPECT_EQ(got[i].answers, GetParam().questions[i].answers);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, WriterPartsPaste,
    testing::Values(
        SWriterPartsPaste{
            "PartsHtml",
            lf::sys::kClipboardHtml,
            "exam-parts.html",
            kCellsAndGenetics,
            {"1", "2", "3", "1", "2", "3", "4", "5", "1", "2", "1", "2", "3", "1", "2", "3", "4", "5"}},
        SWriterPartsPaste{"PartsRtf", lf::sys::kClipboardRtf, "exam-parts.rtf", kCellsAndGenetics},
        SWriterPartsPaste{"PartsPlainText", lf::sys::kClipboardText, "exam-parts.txt", kCellsAndGenetics},
        SWriterPartsPaste{"RestartHtml",
                          lf::sys::kClipboardHtml,
                          "exam-restart.html",
                          kHistoryAndGeography,
                          {"1", "2", "3", "1", "2", "3", "4", "5", "6", "1", "2", "3", "4", "5", "1", "2"}},
        SWriterPartsPaste{"RestartRtf", lf::sys::kClipboardRtf, "exam-restart.rtf", kHistoryAndGeography},
        SWriterPartsPaste{"RestartPlainText", lf::sys::kClipboardText, "exam-restart.txt",
                          kHistoryAndGeography}),
    [](const testing::TestParamInfo<SWriterPartsPaste>& info) { return std::string(info.param.name); });

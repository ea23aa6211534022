/*
 * Reads and writes the learning platform's quiz XML for a book of questions. On import the file is
 * parsed whole; each question element of a known type becomes a new item from CImportFactory. Its
 * common fields, kind-specific switches, answers, units and calculated datasets are then filled in
 * that order, and the item is inserted. Picture names in the texts are resolved against the quiz
 * file's folder or handed to a web loader. On export each item becomes one question element in a
 * small document of its own, printed straight into an atomic file writer. While the export runs,
 * the storage holds the picture-name prefix, set and put back by ExportPicturePrefix; HtmlRenderer
 * reads it for every rendered text.
 */
#include "interchange/MoodleXml.h"

#include "interchange/ImportFactory.h"
#include "interchange/TextUtils.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/items/Grades.h"
#include "model/items/KindTraits.h"
#include "model/storage/ExportLosses.h"
#include "model/storage/XmlUtils.h"
#include "model/support/Log.h"
#include "model/support/Utils.h"
#include "platform/richtext/HtmlImport.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/PathText.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextTrim.h"
#include "platform/sys/Utf8Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>

namespace fs = std::filesystem;

namespace
{

// The quiz file's type name of each kind; a kind the quiz file cannot hold stands with none (nullptr).
struct SQuizType
{
    // The book's kind this row stands for.
    EQuestionType kind;
    // The type attribute as the quiz file spells it, lower case, because MoodleTypeNameToKind
    // lower-cases the file's name before it compares.
    const char* name;
};
// One table serves both directions: the reader looks up a kind by name, the writer a name by kind.
// The first matching row wins in each direction.
constexpr std::array<SQuizType, kQuestionKindCount> kTypeNames{{
    {EQuestionType::qtMultipleChoice, "multichoice"},
    {EQuestionType::qtTrueFalse, "truefalse"},
    {EQuestionType::qtDescription, "description"},
    {EQuestionType::qtEssay, "essay"},
    {EQuestionType::qtShortAnswer, "shortanswer"},
    {EQuestionType::qtMatching, "matching"},
    {EQuestionType::qtCalculated, "calculated"},
    {EQuestionType::qtNumerical, "numerical"},
    {EQuestionType::qtRandomShortAnswerMatching, "randomsamatch"},
    {EQuestionType::qtEmbedded, "cloze"},
}};
// Checked at compile time, so a kind added to the book without a row here stops the build rather
// than dropping those questions from the file.
static_assert(HoldsEveryKindOnce(kTypeNames, [](const SQuizType& type) { return type.kind; }),
              "each kind has its row in the quiz file's type names (kTypeNames)");

// No two kinds share a type name: the reader would make the one kind of the other's questions.
constexpr bool TypeNamesDiffer()
{
    // Compares every pair once; rows without a name cannot clash and are left out.
    for (std::size_t i = 0; i < kTypeNames.size(); ++i)
        for (std::size_t j = i + 1; j < kTypeNames.size(); ++j)
            if (kTypeNames[i].name != nullptr && kTypeNames[j].name != nullptr &&
                std::string_view(kTypeNames[i].name) == std::string_view(kTypeNames[j].name))
                return false;
    return true;
}
static_assert(TypeNamesDiffer(), "two kinds share a type name in the quiz file's type names (kTypeNames)");

// The value of an element's first child (text or CDATA); empty for a missing element or one whose first
// child is an element.
std::string TextOf(pugi::xml_node node)
{
    // Only the first child is taken. A value split over several nodes, such as text followed by
    // CDATA, yields just its first piece.
    return node.first_child().value();
}

// The text of the `text` child of a quiz text field.
std::string FieldText(pugi::xml_node parent, const char* field)
{
    // A missing field or a missing text child gives a null node in pugixml, whose value is empty,
    // so absent fields read as "".
    return TextOf(parent.child(field).child("text"));
}

// Taken by value so the caller's text is normalised in place and moved out, with pictures named in
// it resolved through the given request.
std::string Rich(std::string text, const lf::RichPictureRequest& pictures)
{
    NormalizeImportedText(text, pictures);
    return text;
}

// Used for answers the book keeps plain, such as short-answer and numerical answers, which may not
// hold line breaks or tabs.
std::string Stripped(std::string text)
{
    RemoveLineBreaksAndTabs(text, true);
    return text;
}

// A text that reads as a whole number (blanks around it allowed); fallback otherwise.
int WholeNumber(const std::string& text, int fallback)
{
    // Starts at the fallback, which is what the caller gets when the trimmed text is not read as a
    // number. Example: " 3 " gives 3, "" gives the fallback.
    int value = fallback;
    lf::sys::ReadNumber(lf::sys::TrimView(text), value);
    return value;
}

// A switch of a quiz file: "true" (as the learning platform writes it, any case) or "1" sets it, blanks
// around it allowed; anything else clears it.
bool SwitchOn(pugi::xml_node element)
{
    // Examples: " TRUE " and "1" set the switch; "yes", "0" and a missing element clear it.
    const std::string value = TextOf(element);
    const std::string_view text = lf::sys::TrimView(value);
    return text == "1" || lf::sys::SameTextAsciiNoCase(text, "true");
}

// Examples: " +12.5 " reads as 12.5, "-3" as -3; "1e2" is refused, and so is an empty text.
bool ReadDecimal(std::string_view text, double& value)
{
    text = lf::sys::TrimView(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // Written out in full: no exponent.
    return text.find_first_of("eE") == std::string_view::npos && lf::sys::ReadNumber(text, value);
}

std::string Grade(pugi::xml_node answer)
{
    // Reads the percentage in the answer's fraction attribute and turns it into the book's grade
    // text.
    return MoodlePercentToFraction(answer.attribute("fraction").value());
}

// A picture on the web, for the program's own loader. A "file:" address names a local file, which the
// loader would open wherever it lies, so it counts as a local name and has to keep to the quiz folder.
bool IsWebPicture(const std::string& name)
{
    // A "file:" name is not treated as web, so it falls to the folder branch of QuizPictures,
    // where StaysInFolder decides about it.
    return lf::sys::IsWebAddress(name) && !lf::sys::StartsWithNoCase(name, "file:");
}

// The pictures a quiz file's texts name: taken from its folder; web addresses go to the program's own
// loader (none: placeholders); any other name gives the placeholder and is never opened.
lf::RichPictureRequest QuizPictures(std::string folder, lf::RichPictureRequest webPictures)
{
    // The folder and loader are moved into the lambda and kept for as long as the request lives,
    // which is every text of the import.
    return [folder = std::move(folder), web = std::move(webPictures)](const std::string& source, int width,
                                                                      int height, bool fetch)
    {
        if (IsWebPicture(source))
            return web ? web(source, width, height, fetch) : lf::MakePlaceholderPicture(width, height);
        // Escapes are decoded before the folder check, so the check judges the name exactly as it
        // will be opened.
        std::string name = DecodePercentEscapes(source);
        if (!lf::sys::StaysInFolder(name))
        {
            WriteLog("LoadMoodleXML - picture name refused: " + name);
            return lf::MakePlaceholderPicture(width, height);
        }
        // Backslashes become slashes before the name is joined to the folder.
        std::replace(name.begin(), name.end(), '\\', '/');
        lf::SRichPicture picture;
        // An empty file counts as missing and gives the placeholder too.
        if (!lf::sys::ReadWholeFile(folder + name, picture.data) || picture.data.empty())
            return lf::MakePlaceholderPicture(width, height);
        // The format is the extension in lower case without its dot. Example: "Photo.JPG" gives
        // "jpeg", "map.png" gives "png", and a name without an extension gives an empty format.
        std::string extension = lf::sys::AsciiLower(lf::sys::ExtensionOf(name));
        if (!extension.empty())
            extension.erase(0, 1);
        picture.format = extension == "jpg" ? "jpeg" : extension;
        return picture;
    };
}

void ReadKindElements(pugi::xml_node question, CBaseItem* item, const lf::RichPictureRequest& pictures)
{
    // The item's class, not the file's type attribute, picks the branch; the three classes handled
    // here are the only ones with kind elements read back.
    if (auto* choice = dynamic_cast<CMultipleChoiceItem*>(item))
    {
        // Only the exact text "false" allows several answers; a missing element leaves a
        // single-answer question.
        choice->SetLetMultipleAnswers(TextOf(question.child("single")) == "false" ? 1 : 0);
        choice->SetShuffle(SwitchOn(question.child("shuffleanswers")) ? 1 : 0);
        choice->SetFeedbackForAnyCorrectResponse(Rich(FieldText(question, "correctfeedback"), pictures));
        choice->SetFeedbackForAnyPartiallyCorrectResponse(
            Rich(FieldText(question, "partiallycorrectfeedback"), pictures));
        choice->SetFeedbackForAnyIncorrectResponse(Rich(FieldText(question, "incorrectfeedback"), pictures));
        const std::string numbering = TextOf(question.child("answernumbering"));
        // The position in this list is the stored numbering type, and the writer uses the same
        // order. An unknown text stays -1, which the writer puts out as "none", as it does for 3.
        constexpr std::array<const char*, 4> kNumbering{"abc", "ABCD", "123", "none"};
        std::int32_t type = -1;
        for (std::size_t i = 0; i < kNumbering.size(); ++i)
            if (numbering == kNumbering[i])
                type = static_cast<std::int32_t>(i);
        choice->SetNumberAnswerType(type);
    }
    else if (auto* shortAnswer = dynamic_cast<CShortAnswerItem*>(item))
    {
        // Only the number 1 makes the question case-sensitive; "2", text, or a missing element
        // leave it case-insensitive.
        shortAnswer->SetCaseSensitivity(WholeNumber(TextOf(question.child("usecase")), 0) == 1 ? 1 : 0);
    }
    else if (auto* matching = dynamic_cast<CMatchingItem*>(item))
    {
        matching->SetShuffle(SwitchOn(question.child("shuffleanswers")) ? 1 : 0);
    }
}

// The variables of a calculated question belong to its first calculated answer, so the answers
// must be read before this. A question without an answer loses its dataset definitions.
void ReadDatasets(pugi::xml_node question, CCalculatedItem* item)
{
    SCalculatedAnswerItem* first = nullptr;
    if (item->GetAnswerCount() < 1 || !item->GetCalculatedAnswer(0, first))
        return;
    for (pugi::xml_node definition : question.child("dataset_definitions").children("dataset_definition"))
    {
        // Each variable keeps its name, its range and its values in the order of the dataset_item
        // rows. Each row's number element is not read, so the order of the rows in the document
        // decides.
        SCalculatedVariableItem variable;
        variable.Name = FieldText(definition, "name");
        variable.MinValue = FieldText(definition, "minimum");
        variable.MaxValue = FieldText(definition, "maximum");
        for (pugi::xml_node row : definition.child("dataset_items").children("dataset_item"))
            variable.Values.Add(TextOf(row.child("value")));
        first->Variables.Add(std::move(variable));
    }
}

// --- Writer ---

// The picture-name prefix of the running export, kept by the storage for the length of the export (so every
// step that writes a picture of this export names it alike) and put back afterwards.
class ExportPicturePrefix
{
public:
    // Saves the storage's current prefix and sets the export's one; the destructor puts the saved
    // one back, even when the export ends early. Without a storage the object holds the prefix
    // itself.
    ExportPicturePrefix(CDataStorage* storage, const std::string& prefix)
        : m_storage(storage), m_prefix(prefix)
    {
        if (m_storage)
        {
            m_previous = m_storage->GetMoodlePicturePrefix();
            m_storage->SetMoodlePicturePrefix(prefix);
        }
    }
    ~ExportPicturePrefix()
    {
        if (m_storage)
            m_storage->SetMoodlePicturePrefix(std::move(m_previous));
    }
    // Copying is refused because every copy would put the saved prefix back again when it is
    // destroyed.
    ExportPicturePrefix(const ExportPicturePrefix&) = delete;
    ExportPicturePrefix& operator=(const ExportPicturePrefix&) = delete;

    // The prefix as the storage holds it while the export runs.
    const std::string& Get() const { return m_storage ? m_storage->GetMoodlePicturePrefix() : m_prefix; }

private:
    // Not owned and may be null; Get then answers from m_prefix.
    CDataStorage* m_storage;
    std::string m_prefix;
    std::string m_previous;
};

// Renders stored texts into quiz HTML with the export's picture settings.
class HtmlRenderer
{
public:
    // Holds a reference to the prefix object, which therefore has to outlive the renderer. Both
    // exports declare it first, so it is destroyed after the renderer.
    HtmlRenderer(lf::RichDocument* view, std::string folder, const ExportPicturePrefix& prefix)
        : m_view(view), m_folder(std::move(folder)), m_prefix(prefix)
    {
    }
    std::string operator()(const std::string& stored) const
    {
        std::string html;
        // Reads the prefix on every call, so every text of the export names its pictures with the
        // prefix the storage holds at that moment.
        RichTextToMoodleHTML(html, stored, m_view, m_folder, m_prefix.Get());
        return html;
    }

private:
    lf::RichDocument* m_view;
    std::string m_folder;
    const ExportPicturePrefix& m_prefix;
};

// The fraction is the answer's percentage as text, for example "100" or "0".
pugi::xml_node AppendAnswer(pugi::xml_node question, const char* fraction)
{
    pugi::xml_node answer = question.append_child("answer");
    answer.append_attribute("fraction").set_value(fraction);
    return answer;
}

// Chooses by the item's stored kind and casts on that basis. Every kind has a case, so a new kind
// needs its own case here, and every question gets at least a shuffleanswers element.
void WriteKindElements(pugi::xml_node question, CBaseItem* item, const HtmlRenderer& html)
{
    switch (item->GetQuestionType())
    {
    case EQuestionType::qtMultipleChoice:
    {
        auto* choice = static_cast<CMultipleChoiceItem*>(item);
        const bool shuffle = choice->GetShuffle() != 0;
        AppendTextElement("shuffleanswers", shuffle ? "1" : "0", question, false);
        AppendTextElement("single", choice->GetLetMultipleAnswers() ? "false" : "true", question, false);
        AppendTextElement("shuffleanswers", shuffle ? "true" : "false", question, false);
        AppendMoodleTextElement(question, "correctfeedback", html(choice->GetFeedbackForAnyCorrectResponse()),
                                "", true);
        AppendMoodleTextElement(question, "partiallycorrectfeedback",
                                html(choice->GetFeedbackForAnyPartiallyCorrectResponse()), "", true);
        AppendMoodleTextElement(question, "incorrectfeedback",
                                html(choice->GetFeedbackForAnyIncorrectResponse()), "", true);
        // Same order as the reader's list without "none"; any type outside 0 to 2, including the
        // reader's -1 and 3, is written as "none".
        constexpr std::array<const char*, 3> kNumbering{"abc", "ABCD", "123"};
        const std::int32_t type = choice->GetNumberAnswerType();
        AppendTextElement("answernumbering",
                          type >= 0 && type < 3 ? kNumbering[static_cast<std::size_t>(type)] : "none",
                          question, false);
        break;
    }
    case EQuestionType::qtShortAnswer:
        AppendTextElement("shuffleanswers", "0", question, false);
        AppendTextElement("usecase", static_cast<CShortAnswerItem*>(item)->GetCaseSensitivity() ? "1" : "0",
                          question, false);
        break;
    case EQuestionType::qtMatching:
        AppendTextElement("shuffleanswers", static_cast<CMatchingItem*>(item)->GetShuffle() ? "1" : "0",
                          question, false);
        break;
    case EQuestionType::qtTrueFalse:
    case EQuestionType::qtDescription:
    case EQuestionType::qtEssay:
    case EQuestionType::qtCalculated:
    case EQuestionType::qtNumerical:
    case EQuestionType::qtRandomShortAnswerMatching:
    case EQuestionType::qtEmbedded:
        AppendTextElement("shuffleanswers", "0", question, false);
        break;
    }
}

// The percentage a grade is written as: the grade table's entry for its number; an empty grade is a right
// answer, as everywhere.
std::string QuizPercent(const std::string& grade)
{
    // Examples: "" or blanks give "100", a grade that the grade table does not know gives "0", and
    // any other grade gives its table percentage.
    if (lf::sys::TrimView(grade).empty())
        return "100";
    const int index = GradeNumberToIndex(grade);
    return index < 0 ? std::string("0") : GradeIndexToPercent(index);
}

void WriteAnswers(pugi::xml_node question, CBaseItem* item, const HtmlRenderer& html)
{
    const EQuestionType kind = item->GetQuestionType();
    // Kinds with formula answers write each calculated answer with its tolerance, tolerance type,
    // answer format and length, and feedback, and nothing else here.
    if (KindTraitsOf(kind).formulaAnswers)
    {
        auto* calculated = static_cast<CCalculatedItem*>(item);
        for (std::int32_t i = 0; i < calculated->GetAnswerCount(); ++i)
        {
            SCalculatedAnswerItem* a = nullptr;
            if (!calculated->GetCalculatedAnswer(i, a))
                continue;
            pugi::xml_node answer = AppendAnswer(question, QuizPercent(a->Correct).c_str());
            AppendTextElement("text", a->AnswerFormula, answer, false);
            AppendTextElement("tolerance", a->FormulaParams.Tolerance, answer, false);
            AppendTextElement("tolerance", a->FormulaParams.Tolerance, answer, false);
            // The book stores the type from 0 and the file counts from 1; the reader subtracts the
            // 1 again. Example: a stored 0 is written as "1".
            AppendTextElement("tolerancetype", lf::sys::NumberText(a->FormulaParams.ToleranceType + 1),
                              answer, false);
            AppendTextElement("correctanswerformat",
                              lf::sys::NumberText(a->FormulaParams.CorrectAnswerFormat + 1), answer, false);
            AppendTextElement("correctanswerlength",
                              lf::sys::NumberText(a->FormulaParams.CorrectAnswerLength), answer, false);
            AppendMoodleTextElement(answer, "feedback", html(a->Feedback), "", true);
        }
        return;
    }
    // These kinds write no answer elements at all.
    if (kind == EQuestionType::qtDescription || kind == EQuestionType::qtRandomShortAnswerMatching ||
        kind == EQuestionType::qtEmbedded)
        return;
    for (std::int32_t i = 0; i < item->GetAnswerCount(); ++i)
    {
        SAnswerItem* a = nullptr;
        if (!item->GetAnswer(i, a))
            continue;
        switch (kind)
        {
        case EQuestionType::qtMultipleChoice:
        {
            pugi::xml_node answer = AppendAnswer(question, QuizPercent(a->Correct).c_str());
            AppendTextElement("text", html(a->AnswerText), answer, true);
            AppendMoodleTextElement(answer, "feedback", html(a->Feedback), "", true);
            break;
        }
        // The stored answer's grade "1" means the statement is true. Both answer elements are
        // written from the first stored answer, with the feedbacks the item keeps for each
        // response. The return then ends the loop, so later stored answers are not written.
        case EQuestionType::qtTrueFalse:
        {
            auto* trueFalse = static_cast<CTrueFalseItem*>(item);
            const bool isTrue = a->Correct == "1";
            pugi::xml_node yes = AppendAnswer(question, isTrue ? "100" : "0");
            AppendTextElement("text", "true", yes, false);
            AppendMoodleTextElement(yes, "feedback", html(trueFalse->GetFeedbackForTheResponseTrue()), "",
                                    true);
            pugi::xml_node no = AppendAnswer(question, isTrue ? "0" : "100");
            AppendTextElement("text", "false", no, false);
            AppendMoodleTextElement(no, "feedback", html(trueFalse->GetFeedbackForTheResponseFalse()), "",
                                    true);
            return;
        }
        // One answer element with grade 0 carries the essay's feedback; the return keeps it to the
        // first stored answer.
        case EQuestionType::qtEssay:
        {
            pugi::xml_node answer = AppendAnswer(question, "0");
            AppendMoodleTextElement(answer, "feedback", html(a->Feedback), "", true);
            return;
        }
        case EQuestionType::qtShortAnswer:
        case EQuestionType::qtNumerical:
        {
            pugi::xml_node answer = AppendAnswer(question, QuizPercent(a->Correct).c_str());
            AppendTextElement("text", a->AnswerText, answer, false);
            // Only kinds whose traits carry a tolerance write it; short-answer answers go without
            // one.
            if (KindTraitsOf(kind).tolerance)
                AppendTextElement("tolerance", a->Tolerance, answer, false);
            AppendMoodleTextElement(answer, "feedback", html(a->Feedback), "", true);
            break;
        }
        case EQuestionType::qtMatching:
        {
            // A matching pair becomes a subquestion: its plain text and the matching answer stored
            // in Correct, both written without rendering.
            pugi::xml_node sub = question.append_child("subquestion");
            AppendTextElement("text", a->AnswerText, sub, false);
            AppendMoodleTextElement(sub, "answer", a->Correct, "", false);
            break;
        }
        case EQuestionType::qtDescription:
        case EQuestionType::qtCalculated:
        case EQuestionType::qtRandomShortAnswerMatching:
        case EQuestionType::qtEmbedded:
            return;
        }
    }
}

// Appends the units element even when the item has no units; the caller decides by HasUnits.
// Numerical and calculated items keep their units in different classes, so each index is looked up
// in whichever the item is.
void WriteUnits(pugi::xml_node question, CBaseItem* item)
{
    pugi::xml_node units = question.append_child("units");
    for (std::int32_t i = 0; i < item->GetUnitCount(); ++i)
    {
        SUnitItem* unit = nullptr;
        bool found = false;
        if (auto* numerical = dynamic_cast<CNumericalItem*>(item))
            found = numerical->GetUnit(i, unit);
        else if (auto* calculated = item->GetCalculated())
            found = calculated->GetUnit(i, unit);
        if (!found)
            continue;
        pugi::xml_node element = units.append_child("unit");
        AppendTextElement("multiplier", unit->Value, element, false);
        AppendTextElement("unit_name", unit->Description, element, false);
    }
}

// Nothing is written when there is no first answer or it has no variables. Otherwise every
// variable gets a definition with the same row count.
void WriteDatasets(pugi::xml_node question, CCalculatedItem* item)
{
    SCalculatedAnswerItem* first = nullptr;
    if (item->GetAnswerCount() < 1 || !item->GetCalculatedAnswer(0, first) || first->Variables.GetSize() == 0)
        return;
    // The row count is written twice, as itemcount and as number_of_items, and each row is
    // numbered from 1.
    const std::int32_t rows = GetDatasetSize(*first);
    const std::string count = lf::sys::NumberText(rows);
    pugi::xml_node definitions = question.append_child("dataset_definitions");
    for (std::int32_t v = 0; v < first->Variables.GetSize(); ++v)
    {
        const SCalculatedVariableItem& variable = first->Variables[v];
        pugi::xml_node definition = definitions.append_child("dataset_definition");
        // Status, distribution and decimals are written as fixed texts; the book does not store
        // them.
        AppendMoodleTextElement(definition, "status", "private", "", false);
        AppendMoodleTextElement(definition, "name", variable.Name, "", false);
        AppendTextElement("type", "calculated", definition, false);
        AppendMoodleTextElement(definition, "distribution", "uniform", "", false);
        AppendMoodleTextElement(definition, "minimum", variable.MinValue, "", false);
        AppendMoodleTextElement(definition, "maximum", variable.MaxValue, "", false);
        AppendMoodleTextElement(definition, "decimals", "1", "", false);
        AppendTextElement("itemcount", count, definition, false);
        if (rows > 0)
        {
            pugi::xml_node items = definition.append_child("dataset_items");
            for (std::int32_t r = 0; r < rows; ++r)
            {
                pugi::xml_node row = items.append_child("dataset_item");
                AppendTextElement("number", lf::sys::NumberText(r + 1), row, false);
                AppendTextElement("value", variable.Values[r], row, false);
            }
        }
        AppendTextElement("number_of_items", count, definition, false);
    }
}

// Appends the question element of one item to quiz; false, with nothing appended, for an item the quiz
// file does not take (deleted, in the Trash, or of no quiz kind).
bool AppendQuestion(pugi::xml_node quiz, CBaseItem* item, const HtmlRenderer& html)
{
    // Every check comes before anything is appended, so a refused item leaves quiz as it was.
    std::string typeName;
    if (!item || !IsWrittenQuestion(*item, EExportFormat::QuizXml) ||
        !KindToMoodleTypeName(item->GetQuestionType(), typeName))
        return false;
    pugi::xml_node question = quiz.append_child("question");
    question.append_attribute("type").set_value(typeName.c_str());
    AppendMoodleTextElement(question, "name", item->GetName(), "", false);
    // The question text alone is written with the format "moodle_auto_format"; the feedbacks get
    // no format.
    AppendMoodleTextElement(question, "questiontext", html(item->GetQuestionText()), "moodle_auto_format",
                            true);
    AppendTextElement("image", item->GetImageToDisplay(), question, false);
    AppendMoodleTextElement(question, "generalfeedback", html(item->GetGeneralFeedback()), "", true);
    AppendTextElement("defaultgrade", item->GetDefaultQuestionGrade(), question, false);
    AppendTextElement("penalty", item->GetPenaltyFactor(), question, false);
    AppendTextElement("hidden", "0", question, false);
    WriteKindElements(question, item, html);
    WriteAnswers(question, item, html);
    if (item->HasUnits())
        WriteUnits(question, item);
    if (auto* calculated = item->GetCalculated())
        WriteDatasets(question, calculated);
    // Quiz files go to strict readers, which refuse the whole file for one control character.
    lf::sys::KeepToCharactersXmlHolds(question);
    return true;
}

// Hands the written XML to the file as it comes: a quiz file of thousands of questions is not built up
// in memory first.
class FileXmlWriter : public pugi::xml_writer
{
public:
    // pugixml hands the printed text over in pieces; each piece goes straight to the atomic file
    // writer.
    explicit FileXmlWriter(lf::sys::AtomicFileWriter& file) : m_file(file) {}
    void write(const void* data, size_t size) override
    {
        m_file.Write(std::string_view(static_cast<const char*>(data), size));
    }

private:
    lf::sys::AtomicFileWriter& m_file;
};

} // namespace

// --- Reader ---

bool MoodleTypeNameToKind(const std::string& typeName, EQuestionType& kind)
{
    // Matching ignores letter case. Example: "MultiChoice" gives qtMultipleChoice. An unknown name
    // returns false and leaves kind as it was.
    const std::string lower = lf::sys::LowerCase(typeName);
    for (const SQuizType& type : kTypeNames)
    {
        if (type.name && lower == type.name)
        {
            kind = type.kind;
            return true;
        }
    }
    return false;
}

// Returns false, with typeName untouched, for a kind that has no named row.
bool KindToMoodleTypeName(EQuestionType kind, std::string& typeName)
{
    for (const SQuizType& type : kTypeNames)
    {
        if (type.name && type.kind == kind)
        {
            typeName = type.name;
            return true;
        }
    }
    return false;
}

// First asks the grade table for an exact percentage. Only its "0" answer, which may also mean an
// unknown text, leads on to comparing numbers. A readable number matches the first table entry
// within 0.01, so 33.333 would match an entry of 33.33333. Anything else gives "0".
std::string MoodlePercentToFraction(const std::string& percent)
{
    const std::string exact = GradePercentToFraction(percent);
    if (exact != "0")
        return exact;
    double value = 0.0;
    if (!ReadDecimal(percent, value))
        return "0";
    // The grades' percentages as numbers, read once: nearly every answer of a quiz file asks.
    static const std::array<double, kGradeCount> entries = []
    {
        std::array<double, kGradeCount> read{};
        for (int i = 0; i < kGradeCount; ++i)
            if (!ReadDecimal(GradeIndexToPercent(i), read[static_cast<std::size_t>(i)]))
                read[static_cast<std::size_t>(i)] = std::nan("");
        return read;
    }();
    // The small extra margin beyond 0.01 lets a value exactly 0.01 away still match despite
    // rounding in the doubles.
    for (int i = 0; i < kGradeCount; ++i)
        if (std::fabs(entries[static_cast<std::size_t>(i)] - value) <= 0.01 + 1e-9)
            return GradeIndexToFraction(i);
    return "0";
}

bool LoadMoodleAnswersFromXML(pugi::xml_node question, CBaseItem* item,
                              const lf::RichPictureRequest& pictures)
{
    if (!item)
        return false;
    const EQuestionType kind = item->GetQuestionType();
    std::int32_t counter = 0;
    // Kinds made of pairs take their answers from subquestion elements, numbered from 1 in file
    // order; their answer elements are not read.
    if (KindTraitsOf(kind).pairs)
    {
        for (pugi::xml_node sub : question.children("subquestion"))
        {
            SAnswerItem answer;
            answer.ID = ++counter;
            answer.AnswerText = Rich(TextOf(sub.child("text")), pictures);
            answer.Correct = FieldText(sub, "answer");
            item->AddAnswer(answer);
        }
        return true;
    }
    // The switch runs once for each answer element. Multiple-choice, short-answer, numerical and
    // calculated answers are numbered from 1; true/false and essay answers get no ID.
    for (pugi::xml_node element : question.children("answer"))
    {
        const std::string text = TextOf(element.child("text"));
        switch (kind)
        {
        case EQuestionType::qtMultipleChoice:
        {
            SAnswerItem answer;
            answer.ID = ++counter;
            answer.Correct = Grade(element);
            answer.AnswerText = Rich(text, pictures);
            answer.Feedback = Rich(FieldText(element, "feedback"), pictures);
            item->AddAnswer(answer);
            break;
        }
        case EQuestionType::qtTrueFalse:
        {
            auto* trueFalse = static_cast<CTrueFalseItem*>(item);
            // Only an answer whose text is exactly "true" makes the stored answer; any other text,
            // "false" included, only sets the feedback for the false response.
            if (text == "true")
            {
                // The statement's one answer holds its grade, with no text (as the editors make it).
                SAnswerItem answer;
                answer.Correct = Grade(element);
                item->AddAnswer(answer);
                trueFalse->SetFeedbackForTheResponseTrue(Rich(FieldText(element, "feedback"), pictures));
            }
            else
            {
                trueFalse->SetFeedbackForTheResponseFalse(Rich(FieldText(element, "feedback"), pictures));
            }
            break;
        }
        case EQuestionType::qtEssay:
        {
            SAnswerItem answer;
            answer.Feedback = Rich(FieldText(element, "feedback"), pictures);
            item->AddAnswer(answer);
            break;
        }
        case EQuestionType::qtShortAnswer:
        case EQuestionType::qtNumerical:
        {
            SAnswerItem answer;
            answer.ID = ++counter;
            answer.Correct = Grade(element);
            // Short-answer and numerical answers are stored as plain text, with line breaks and
            // tabs removed, not normalised as rich text.
            answer.AnswerText = Stripped(text);
            if (KindTraitsOf(kind).tolerance)
                answer.Tolerance = TextOf(element.child("tolerance"));
            answer.Feedback = Rich(FieldText(element, "feedback"), pictures);
            item->AddAnswer(answer);
            break;
        }
        case EQuestionType::qtCalculated:
        {
            SCalculatedAnswerItem answer;
            answer.ID = ++counter;
            answer.Correct = Grade(element);
            answer.AnswerFormula = text;
            answer.FormulaParams.Tolerance = TextOf(element.child("tolerance"));
            // The file counts these codes from 1 and the book from 0; a missing element reads as 1
            // and so stores 0. Example: "3" stores 2.
            answer.FormulaParams.ToleranceType =
                static_cast<std::uint8_t>(WholeNumber(TextOf(element.child("tolerancetype")), 1) - 1);
            answer.FormulaParams.CorrectAnswerFormat =
                static_cast<std::uint8_t>(WholeNumber(TextOf(element.child("correctanswerformat")), 1) - 1);
            answer.FormulaParams.CorrectAnswerLength =
                WholeNumber(TextOf(element.child("correctanswerlength")), 0);
            answer.Feedback = Rich(FieldText(element, "feedback"), pictures);
            static_cast<CCalculatedItem*>(item)->AddCalculatedAnswer(answer);
            break;
        }
        case EQuestionType::qtDescription:
        case EQuestionType::qtMatching:
        case EQuestionType::qtRandomShortAnswerMatching:
        case EQuestionType::qtEmbedded:
            return true; // the other kinds keep no answers from the file
        }
    }
    return true;
}

bool LoadMoodleUnitsFromXML(pugi::xml_node units, CBaseItem* item)
{
    if (!item)
        return false;
    for (pugi::xml_node element : units.children("unit"))
    {
        // The multiplier becomes the unit's value and the name its description, the same pairing
        // WriteUnits writes back.
        const SUnitItem unit{TextOf(element.child("multiplier")), TextOf(element.child("unit_name"))};
        if (auto* numerical = dynamic_cast<CNumericalItem*>(item))
            numerical->AddUnit(unit);
        else if (auto* calculated = item->GetCalculated())
            calculated->AddUnit(unit);
    }
    return true;
}

// Questions are counted in a first pass so the progress has its total. Questions of an unknown
// type or of a kind the factory does not make are skipped but still advance the progress.
bool LoadMoodleQuestionsFromXML(pugi::xml_node quiz, CItemsArray2* items, const SExchangeContext& context,
                                const lf::RichPictureRequest& pictures)
{
    CImportFactory factory(*items);
    std::int64_t total = 0;
    for (pugi::xml_node question = quiz.child("question"); question;
         question = question.next_sibling("question"))
        ++total;
    std::int64_t done = 0;
    for (pugi::xml_node question : quiz.children("question"))
    {
        context.ShowProgress(done++, total);
        EQuestionType kind{};
        if (!MoodleTypeNameToKind(question.attribute("type").value(), kind))
            continue;
        std::unique_ptr<CBaseItem> item = factory.Create(kind);
        if (!item)
            continue;
        // The category is cleared to 0 and the string ID emptied; only a hidden question is moved
        // to the Trash chapter below.
        item->SetCategoryID(0);
        item->SetID_Str("");
        item->SetName(FieldText(question, "name"));
        item->SetQuestionText(Rich(FieldText(question, "questiontext"), pictures));
        item->SetImageToDisplay(TextOf(question.child("image")));
        item->SetGeneralFeedback(Rich(FieldText(question, "generalfeedback"), pictures));
        item->SetDefaultQuestionGrade(TextOf(question.child("defaultgrade")));
        item->SetPenaltyFactor(TextOf(question.child("penalty")));
        if (TextOf(question.child("hidden")) == "1")
        {
            // A hidden question goes to the Trash whole: the bit and the Trash chapter together.
            item->SetStatus(qsInTrash, true);
            item->SetCategoryID(kTrashCategoryID);
        }
        // The format code comes from the question text's format attribute alone.
        item->SetFormatQAXData(
            MoodleFormatNameToCode(question.child("questiontext").attribute("format").value()));
        ReadKindElements(question, item.get(), pictures);

        // Answers come before the datasets, because ReadDatasets hangs the variables on the first
        // calculated answer.
        LoadMoodleAnswersFromXML(question, item.get(), pictures);
        if (item->HasUnits())
            if (pugi::xml_node units = question.child("units"))
                LoadMoodleUnitsFromXML(units, item.get());
        if (auto* calculated = item->GetCalculated())
            ReadDatasets(question, calculated);
        items->InsertItem(std::move(item), false, -1);
    }
    // The final call reports total of total, since the loop's last report was one short.
    context.ShowProgress(total, total);
    return true;
}

bool LoadMoodleXML(const std::string& fileName, CItemsArray2* items, bool clearFirst,
                   const SExchangeContext& context)
{
    WriteLog("CDataStorage::LoadMoodleXML, File name - " + fileName, ELogLevel::File);
    bool result = false;
    std::error_code error;
    // The error_code overload keeps a missing or unreadable path from throwing; it only leaves
    // result false.
    if (items && fs::is_regular_file(fileName, error))
    {
        context.ShowStatus("Start load book...");
        pugi::xml_document doc;
        const pugi::xml_node quiz =
            LoadXmlFile(doc, fileName, pugi::parse_default) ? doc.child("quiz") : pugi::xml_node();
        if (quiz)
        {
            // The book is cleared only once a quiz root was found, so a file that cannot be read
            // never empties it.
            if (clearFirst)
                items->Clear();
            result = LoadMoodleQuestionsFromXML(
                quiz, items, context, QuizPictures(lf::sys::FolderOf(fileName), context.webPictures));
        }
    }
    // An empty status is shown when loading failed.
    context.ShowStatus(result ? "Book loaded." : "");
    return result;
}

// --- Writer ---

void SaveMoodleQuestionsToXML(pugi::xml_node quiz, CItemsArray2* items, const SExchangeContext& context,
                              const std::string& pictureFolder, const std::string& picturePrefix)
{
    // Writes into a quiz node the caller provides, with the prefix held by the storage until the
    // function returns.
    const ExportPicturePrefix prefix(context.storage, picturePrefix);
    const HtmlRenderer html(context.view, pictureFolder, prefix);
    for (std::int32_t i = 0; i < items->GetCount(); ++i)
    {
        context.ShowProgress(i, items->GetCount());
        AppendQuestion(quiz, items->GetItem(i), html);
    }
}

std::string MoodleXmlFileName(const std::string& fileName, bool keepName)
{
    // Examples: "Week1" gives "Week1.xml"; "Week1.XML" is kept; with keepName any name is kept.
    if (keepName || lf::sys::SameTextAsciiNoCase(lf::sys::ExtensionOf(fileName), ".xml"))
        return fileName;
    return fileName + ".xml";
}

bool SaveMooldeXML(const std::string& fileName, CItemsArray2* items, bool keepName,
                   const SExchangeContext& context)
{
    if (fileName.empty() || !items)
        return false;
    WriteLog("CDataStorage::SaveMooldeXML, File name - " + fileName, ELogLevel::File);
    std::string target = fileName;
    target = MoodleXmlFileName(target, keepName);

    // Pictures are named after the file and go beside it, whatever the current folder is.
    // Only an exact ".xml" is cut: Week1.XML names its pictures Week1.XML_1.png.
    std::string base = lf::sys::NamePart(target);
    if (lf::sys::ExtensionOf(base) == ".xml")
        base = lf::sys::WithoutExtension(base);
    const std::string folder = lf::sys::FolderOf(target);

    // Text written here reaches the target name only through Commit. A failure of Open or Commit
    // is logged with its error and returns false.
    lf::sys::AtomicFileWriter file(target);
    std::string error;
    bool written = file.Open(&error);
    if (written)
    {
        // Each question's element is made and printed on its own, at the depth it has in the file, so the
        // document of a large quiz is never held whole; the text is the one a single document tree gives
        // (SaveMoodleQuestionsToXML into a document saved with the same format).
        FileXmlWriter writer(file);
        file.Write("<?xml version=\"1.0\"?>\n");
        // Example: a target "Week1.xml" gives the prefix "Week1_" for the pictures this export
        // writes beside the file.
        const ExportPicturePrefix prefix(context.storage, base + "_");
        const HtmlRenderer html(context.view, folder, prefix);
        pugi::xml_document part;
        bool any = false;
        for (std::int32_t i = 0; i < items->GetCount(); ++i)
        {
            context.ShowProgress(i, items->GetCount());
            // Emptied for each item, so the document holds one question at a time and the question
            // element is always its first child.
            part.reset();
            if (!AppendQuestion(part, items->GetItem(i), html))
                continue;
            // The opening tag waits for the first written question, so an export with none writes
            // the empty element "<quiz />", as a whole document would print it.
            if (!any)
                file.Write("<quiz>\n");
            any = true;
            // Printed at depth 1 with tab indents and no declaration, so each question sits one
            // level inside quiz, as in a single document tree.
            part.first_child().print(writer, "\t", pugi::format_indent | pugi::format_no_declaration,
                                     pugi::encoding_utf8, 1);
        }
        file.Write(any ? "</quiz>\n" : "<quiz />\n");
        // Commit's result decides the outcome; a question that was skipped does not count as a
        // failure.
        written = file.Commit(&error);
    }
    if (!written)
    {
        WriteLog("CDataStorage::SaveMooldeXML - the file could not be written: " + error);
        return false;
    }
    return true;
}

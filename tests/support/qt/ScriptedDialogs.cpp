/*
 * Stands in for the dialog service of window tests: the constructor installs this object through
 * SetDialogs and the destructor puts nullptr back. Each dialog method first records its request in
 * a public vector, then takes the next answer from that dialog kind's own queue through Next. An
 * empty queue adds a GoogleTest failure naming the dialog, and the method answers as a cancel
 * would, so the window carries on. File dialogs also fail the test when their filter is not in the
 * form IsFileFilterForm accepts.
 */
#include "tests/support/qt/ScriptedDialogs.h"

#include "platform/sys/PathText.h"

#include <QDialog>
#include <QPrinter>
#include <gtest/gtest.h>

namespace lf::test
{

using lf::qt::MsgButtons;
using lf::qt::MsgKind;

namespace
{

// Takes the next answer of a queue, or fails the test naming the dialog when there is none.
template <typename Answer> std::optional<Answer> Next(std::deque<Answer>& queue, const std::string& what)
{
    // The caller sees nullopt for an unscripted dialog and treats it as a cancel; the test goes
    // on, already failed.
    if (queue.empty())
    {
        ADD_FAILURE() << "Unscripted dialog: " << what;
        return std::nullopt;
    }
    Answer answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

std::string Describe(const lf::qt::SFileDialog& dialog)
{
    // For example: filter "Text|*.txt", folder "/tmp/", name "a".
    return "filter \"" + dialog.filter + "\", folder \"" + dialog.initialFolder + "\", name \"" +
           dialog.fileName + "\"";
}

// A filter the dialog service cannot read offers nothing but all files: the request fails the test.
void ExpectReadableFilter(const lf::qt::SFileDialog& dialog)
{
    if (!lf::qt::IsFileFilterForm(dialog.filter))
        ADD_FAILURE() << "File dialog filter not in the form \"Name|*.a;*.b\": " << Describe(dialog);
}

// Whether a scripted result is one of the buttons shown; YesNo with mrCancel gives false.
bool Offers(MsgButtons buttons, int result)
{
    switch (buttons)
    {
    case MsgButtons::Ok:
        return result == lf::qt::mrOk;
    case MsgButtons::OkCancel:
        return result == lf::qt::mrOk || result == lf::qt::mrCancel;
    case MsgButtons::OkIgnore:
        return result == lf::qt::mrOk || result == lf::qt::mrIgnore;
    case MsgButtons::YesNo:
        return result == lf::qt::mrYes || result == lf::qt::mrNo;
    case MsgButtons::YesNoCancel:
        return result == lf::qt::mrYes || result == lf::qt::mrNo || result == lf::qt::mrCancel;
    }
    // Reached only for a value outside the listed buttons, which then offers nothing.
    return false;
}

} // namespace

ScriptedDialogs::ScriptedDialogs()
{
    lf::qt::SetDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    lf::qt::SetDialogs(nullptr);
}

bool ScriptedDialogs::AllAnswersUsed() const
{
    // Only the eight answer queues are checked; m_printFiles and m_printDialogPapers are taken
    // from beside each print answer.
    return m_messageAnswers.empty() && m_openAnswers.empty() && m_saveAnswers.empty() &&
           m_folderAnswers.empty() && m_fontAnswers.empty() && m_printAnswers.empty() &&
           m_paperAnswers.empty() && m_modalAnswers.empty();
}

int ScriptedDialogs::Message(MsgKind kind, const std::string& text, MsgButtons buttons,
                             const std::string& caption)
{
    // Recorded before the answer is taken, so an unscripted message still shows up in messages.
    messages.push_back({kind, text, buttons, caption});
    const std::string what = ToString(kind) + " message (" + ToString(buttons) + "): \"" + text + "\"";
    const std::optional<int> answer = Next(m_messageAnswers, what);
    // kEscapeAnswer and a missing answer both give whatever EscapeAnswer returns for these
    // buttons.
    if (!answer || *answer == kEscapeAnswer)
        return lf::qt::EscapeAnswer(buttons);
    // A result the buttons do not offer fails the test, yet it is still returned.
    if (!Offers(buttons, *answer))
        ADD_FAILURE() << "Scripted answer " << *answer << " is not a button of " << what;
    return *answer;
}

void ScriptedDialogs::Notice(QWidget*, MsgKind kind, const std::string& text)
{
    // A notice takes no answer, so it is logged with Ok buttons and an empty caption and leaves
    // every queue alone.
    notices.push_back({kind, text, lf::qt::MsgButtons::Ok, {}});
}

std::optional<std::string> ScriptedDialogs::OpenFile(const lf::qt::SFileDialog& dialog)
{
    openRequests.push_back(dialog);
    ExpectReadableFilter(dialog);
    const auto answer = Next(m_openAnswers, "open dialog, " + Describe(dialog));
    // The outer optional is empty when nothing was scripted, the inner one when the script says
    // cancel; both give nullopt.
    if (!answer || !*answer)
        return std::nullopt;
    return lf::qt::ApplyDefaultExtension(**answer, dialog.defaultExt);
}

std::optional<std::string> ScriptedDialogs::SaveFile(const lf::qt::SFileDialog& dialog)
{
    saveRequests.push_back(dialog);
    ExpectReadableFilter(dialog);
    const auto answer = Next(m_saveAnswers, "save dialog, " + Describe(dialog));
    if (!answer || !*answer)
        return std::nullopt;
    return lf::qt::ApplyDefaultExtension(**answer, dialog.defaultExt);
}

std::optional<std::string> ScriptedDialogs::PickFolder(QWidget*, const std::string& title,
                                                       const std::string& initialFolder)
{
    folderRequests.push_back(initialFolder);
    const auto answer = Next(m_folderAnswers, "folder picker \"" + title + "\" at \"" + initialFolder + "\"");
    if (!answer || !*answer)
        return std::nullopt;
    // A picked folder goes through WithSlash before the product sees it.
    return lf::sys::WithSlash(**answer);
}

bool ScriptedDialogs::ChooseFont(QWidget*, lf::qt::SFontChoice& font)
{
    fontRequests.push_back(font);
    const auto answer = Next(m_fontAnswers, "font dialog starting from \"" + font.name + "\"");
    if (!answer || !*answer)
        return false;
    font = **answer;
    return true;
}

bool ScriptedDialogs::ChoosePrint(QWidget*, QPrinter& printer, lf::qt::SPrintChoice& choice)
{
    printRequests.push_back(choice);
    printPapers.push_back(lf::qt::PaperOf(printer));
    const auto answer = Next(m_printAnswers, "print dialog for pages " + std::to_string(choice.minPage) +
                                                 " to " + std::to_string(choice.maxPage));
    // The PDF path and paper are taken before the answer is checked, so a cancelled print still
    // uses up its own entries instead of leaving them to the next print dialog.
    std::string pdfPath;
    if (!m_printFiles.empty())
    {
        pdfPath = std::move(m_printFiles.front());
        m_printFiles.pop_front();
    }
    std::optional<lf::qt::SPaperChoice> paper;
    if (!m_printDialogPapers.empty())
    {
        paper = m_printDialogPapers.front();
        m_printDialogPapers.pop_front();
    }
    if (!answer || !*answer)
        return false;
    choice = **answer;
    // An empty path, as AnswerPrint queues, leaves the printer's output as it was.
    if (!pdfPath.empty())
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdfPath));
    }
    // The dialog's own paper is applied before the print choice.
    if (paper)
        lf::qt::ApplyPaper(printer, *paper);
    lf::qt::ApplyPrintChoice(printer, choice);
    return true;
}

bool ScriptedDialogs::ChoosePaper(QWidget*, QPrinter& printer)
{
    paperRequests.push_back(lf::qt::PaperOf(printer));
    const auto answer = Next(m_paperAnswers, "page setup dialog");
    if (!answer || !*answer)
        return false;
    lf::qt::ApplyPaper(printer, **answer);
    return true;
}

int ScriptedDialogs::RunModal(QDialog& dialog)
{
    // An unnamed dialog is recorded under its class name.
    const QString name = dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                                       : dialog.objectName();
    modalWindows.push_back(name.toStdString());
    const auto answer = Next(m_modalAnswers, "modal window " + name.toStdString() + " \"" +
                                                 dialog.windowTitle().toStdString() + "\"");
    // An unscripted modal window ends as if cancelled, without its handler running.
    if (!answer)
        return lf::qt::mrCancel;
    return (*answer)(dialog);
}

std::string ToString(MsgKind kind)
{
    switch (kind)
    {
    case MsgKind::Warning:
        return "warning";
    case MsgKind::Error:
        return "error";
    case MsgKind::Information:
        return "information";
    case MsgKind::Confirmation:
        return "confirmation";
    }
    // Any value outside the listed kinds prints as "?", as with the buttons below.
    return "?";
}

std::string ToString(MsgButtons buttons)
{
    switch (buttons)
    {
    case MsgButtons::Ok:
        return "OK";
    case MsgButtons::OkCancel:
        return "OK, Cancel";
    case MsgButtons::OkIgnore:
        return "OK, Ignore";
    case MsgButtons::YesNo:
        return "Yes, No";
    case MsgButtons::YesNoCancel:
        return "Yes, No, Cancel";
    }
    return "?";
}

} // namespace lf::test

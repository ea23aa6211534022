// The preferences dialog and the Home Page Books dialog on the program's options, the Preferences
// command with the skins that follow it, and the text zoom of the question view.
#include "mainwindow/dialogs/Prefsfrm.h"
#include "mainwindow/dialogs/Skins.h"
#include "mainwindow/dialogs/Zoomfrm.h"
#include "model/support/Folders.h"
#include "platform/richtext/RichTextOps.h"
#include "tests/mainwindow/MainWindowTestSupport.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

namespace
{

using lf::test::Named;
using lf::test::TempDir;

const char* const kBooksNotFound =
    "Books are not found. You may need to adjust your preferences to point to the right directory.";

// The program's folder for the test: "Skins" with "Blue/Blue.ssk" (and its preview), "Red.ssk" and
// "Upper/X.SSK", which is no skin.
class PreferencesTest : public testing::Test, public lf::test::MainWindowHarness
{
protected:
    // Keeps the folder that is current before anything else runs, so that the destructor can
    // return to it. The skin files and the switch of the current folder both happen before Start,
    // so the started window and every dialog it fills see the three skin files from the first
    // moment.
    PreferencesTest() : m_PreviousFolder(QDir::currentPath())
    {
        // Has a trailing slash so that the names below append directly; Skins() returns the same
        // folder without one, and its callers add "/".
        const std::string skins = program.folder() + "Skins/";
        // Two skins the list must offer, "Blue" in a subfolder with a preview and "Red" directly
        // in Skins, and "Upper/X.SSK" with an upper-case extension, which the first test shows
        // never becomes a row.
        for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
                 {"Blue/Blue.ssk", "QMainWindow { background: #0000ff; }"},
                 {"Red.ssk", "QMainWindow { background: #ff0000; }"},
                 {"Upper/X.SSK", "QWidget {}"}})
        {
            // For "Red.ssk" the parent is Skins itself, so this call also makes Skins before the
            // first file is written.
            std::filesystem::create_directories(std::filesystem::path(skins + name).parent_path());
            // The temporary stream is flushed and closed at the end of the statement, so each skin
            // file is complete on disk before Start or the dialog reads it.
            std::ofstream(skins + name) << text;
        }
        // A 40 by 30 picture beside Blue.ssk serves as its preview. The preview test expects this
        // exact size back, unscaled. "Red" gets no picture, so it shows the "No preview" label.
        QImage(40, 30, QImage::Format_RGB32).save(QString::fromStdString(skins + "Blue/Blue.png"));
        QDir::setCurrent(QString::fromStdString(program.folder()));
        Start();
    }
    // The windows are destroyed while the program folder is still current, and only then is the
    // folder restored. The application style sheet and the rich text host are global, so a skin or
    // a font written by one test would otherwise reach the next.
    ~PreferencesTest() override
    {
        windows.reset();
        QDir::setCurrent(m_PreviousFolder);
        qApp->setStyleSheet(QString());
        lf::RichTextHost() = {};
    }
    std::string Skins() const { return program.folder() + "Skins"; }

    // The dialog as the program shows it (its controls filled), not yet answered.
    std::unique_ptr<Tm_PrefsFrm> ShowDialog()
    {
        // The dialog works on the harness's live options and storage and has the main window as
        // its parent, so pressing OK writes straight into the Prefs() that the tests then read.
        auto dialog = std::make_unique<Tm_PrefsFrm>(Prefs(), Storage(), &Main());
        // Shown so that isVisible() reports the dialog's own show and hide decisions; a child
        // widget counts as visible only while its window is shown.
        dialog->show();
        return dialog;
    }
    static std::vector<std::string> Rows(Tm_PrefsFrm& dialog)
    {
        std::vector<std::string> rows;
        auto* list = Named<QListWidget>(dialog, "m_pSkinList");
        for (int i = 0; i < list->count(); ++i)
            rows.push_back(list->item(i)->text().toStdString());
        return rows;
    }
    static int RowOf(Tm_PrefsFrm& dialog, const std::string& text)
    {
        const std::vector<std::string> rows = Rows(dialog);
        // A text that is not listed gives the row count, one past the last row.
        return static_cast<int>(std::find(rows.begin(), rows.end(), text) - rows.begin());
    }
    static int SelectedRow(Tm_PrefsFrm& dialog)
    {
        return Named<QListWidget>(dialog, "m_pSkinList")->currentRow();
    }
    static void Choose(Tm_PrefsFrm& dialog, const std::string& row)
    {
        // Selects through the list as a user would, so the dialog's reaction to a new current row
        // (the preview swap the tests check) takes place.
        Named<QListWidget>(dialog, "m_pSkinList")->setCurrentRow(RowOf(dialog, row));
    }
    // Clicks the button instead of calling accept(), so the dialog's OK handling, with its folder
    // checks and refusals, runs.
    static void Ok(Tm_PrefsFrm& dialog) { Named<QPushButton>(dialog, "m_OkBtn")->click(); }

    // Each test gets its own program folder, which holds Skins and serves as the current folder
    // while the test runs.
    TempDir program;

private:
    QString m_PreviousFolder;
};

// --- Skins ---

TEST_F(PreferencesTest, SkinListOffersNoneDefaultAndTheSkinFilesOnly)
{
    // Skins on, the built-in skin asked for, and a stored path that names a skin which does exist,
    // to show which of the two the dialog selects.
    Prefs().m_EnableSkin = true;
    Prefs().m_UseDefaultSkin = true;
    Prefs().m_ExternalSkinPath = "/Blue/Blue.ssk";
    const auto dialog = ShowDialog();
    std::vector<std::string> rows = Rows(*dialog);
    // Four rows: "None", "Default", then one per skin file found. The order of the found skins is
    // not fixed, so only the last two rows are sorted before they are compared.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "None");
    EXPECT_EQ(rows[1], "Default");
    std::sort(rows.begin() + 2, rows.end());
    EXPECT_EQ(rows[2], "Blue");
    EXPECT_EQ(rows[3], "Red");
    // The built-in skin asked for: "Default" even though the stored path names a found skin; its preview
    // is the built-in picture.
    EXPECT_EQ(SelectedRow(*dialog), 1);
    // Exactly one of the three preview labels shows at a time; for "Default" it is the label with
    // the built-in picture.
    EXPECT_TRUE(Named<QLabel>(*dialog, "m_pSkinViewDefImg")->isVisible());
    EXPECT_FALSE(Named<QLabel>(*dialog, "m_pSkinViewImg")->isVisible());
    EXPECT_FALSE(Named<QLabel>(*dialog, "m_NoPreviewLabel")->isVisible());
    // A skin without a preview shows "No preview"; "None" hides the preview box.
    Choose(*dialog, "Red");
    EXPECT_TRUE(Named<QLabel>(*dialog, "m_NoPreviewLabel")->isVisible());
    EXPECT_FALSE(Named<QLabel>(*dialog, "m_pSkinViewDefImg")->isVisible());
    Choose(*dialog, "None");
    EXPECT_FALSE(Named<QScrollArea>(*dialog, "m_pSkinView")->isVisible());
}

TEST_F(PreferencesTest, SkinPreviewShowsWholeInsideItsFrame)
{
    // A preview as large as the shipped ones are, and the tiny one of "Blue".
    std::filesystem::create_directories(Skins() + "/Large");
    // A skin whose preview is far larger than the 40 by 30 one of "Blue", to see that it is scaled
    // down to fit.
    std::ofstream(Skins() + "/Large/Large.ssk") << "QWidget {}";
    QImage(660, 456, QImage::Format_RGB32).save(QString::fromStdString(Skins() + "/Large/Large.png"));
    Prefs().m_EnableSkin = true;
    Prefs().m_UseDefaultSkin = true;
    const auto dialog = ShowDialog();
    auto* frame = Named<QScrollArea>(*dialog, "m_pSkinView");
    for (const char* row : {"Default", "Large", "Blue"})
    {
        Choose(*dialog, row);
        // Lets pending layout and resize events run, so that the viewport size and the visibility
        // of the scroll bars are current before they are measured.
        QApplication::processEvents();
        auto* picture =
            Named<QLabel>(*dialog, std::string(row) == "Default" ? "m_pSkinViewDefImg" : "m_pSkinViewImg");
        ASSERT_TRUE(picture->isVisible()) << row;
        const QSize shown = picture->pixmap().size();
        EXPECT_LE(shown.width(), frame->viewport()->width()) << row;
        EXPECT_LE(shown.height(), frame->viewport()->height()) << row;
        EXPECT_FALSE(frame->horizontalScrollBar()->isVisible()) << row;
        EXPECT_FALSE(frame->verticalScrollBar()->isVisible()) << row;
    }
    // The large picture keeps its shape; the small one its size.
    Choose(*dialog, "Large");
    const QSize large = Named<QLabel>(*dialog, "m_pSkinViewImg")->pixmap().size();
    // 660 / 456 is about 1.447, so a scaled picture within 0.02 of that ratio has kept its shape.
    EXPECT_NEAR(static_cast<double>(large.width()) / large.height(), 660.0 / 456.0, 0.02);
    Choose(*dialog, "Blue");
    // 40 by 30 already fits the frame, so it is not enlarged.
    EXPECT_EQ(Named<QLabel>(*dialog, "m_pSkinViewImg")->pixmap().size(), QSize(40, 30));
}

TEST_F(PreferencesTest, RelativeSkinPathSelectsItsRowAndOkStoresItRelativeAgain)
{
    Prefs().m_EnableSkin = true;
    Prefs().m_UseDefaultSkin = false;
    // The stored path starts with a slash but is read under the Skins folder: "/Blue/Blue.ssk"
    // selects the "Blue" row.
    Prefs().m_ExternalSkinPath = "/Blue/Blue.ssk";
    auto dialog = ShowDialog();
    EXPECT_EQ(SelectedRow(*dialog), RowOf(*dialog, "Blue"));
    EXPECT_TRUE(Named<QLabel>(*dialog, "m_pSkinViewImg")->isVisible());
    EXPECT_FALSE(Named<QLabel>(*dialog, "m_pSkinViewImg")->pixmap().isNull());
    // Overwriting the option after the dialog is filled shows that OK writes the path from the
    // selected row and does not merely keep the old value.
    Prefs().m_ExternalSkinPath = "elsewhere";
    Ok(*dialog);
    EXPECT_EQ(dialog->result(), Tm_PrefsFrm::kOk);
    EXPECT_EQ(Prefs().m_ExternalSkinPath, "/Blue/Blue.ssk");
    EXPECT_TRUE(Prefs().m_EnableSkin);
    EXPECT_FALSE(Prefs().m_UseDefaultSkin);

    // "None" turns skins off and keeps the path; "Default" turns the built-in skin on.
    dialog = ShowDialog();
    Choose(*dialog, "None");
    Ok(*dialog);
    EXPECT_FALSE(Prefs().m_EnableSkin);
    EXPECT_EQ(Prefs().m_ExternalSkinPath, "/Blue/Blue.ssk");
    dialog = ShowDialog();
    // After "None" was stored, the next dialog opens on row 0, even though the path is still kept.
    EXPECT_EQ(SelectedRow(*dialog), 0);
    Choose(*dialog, "Default");
    Ok(*dialog);
    EXPECT_TRUE(Prefs().m_EnableSkin);
    EXPECT_TRUE(Prefs().m_UseDefaultSkin);
    EXPECT_EQ(Prefs().m_ExternalSkinPath, "/Blue/Blue.ssk");
}

TEST_F(PreferencesTest, SkinsFollowTheCommandsOkAndNotItsCancel)
{
    // Queues the reply for the next modal dialog. The reply shows the dialog, picks a row, then
    // presses OK or rejects, and returns the result the way exec would.
    const auto answer = [this](const char* row, int result)
    {
        dialogs.AnswerModal(
            [row, result](QDialog& shown)
            {
                // The modal dialog opened by the Preferences command is the preferences dialog,
                // which is what makes this cast hold.
                auto& prefs = static_cast<Tm_PrefsFrm&>(shown);
                shown.show();
                Choose(prefs, row);
                if (result == Tm_PrefsFrm::kOk)
                    Ok(prefs);
                else
                    shown.reject();
                return shown.result();
            });
    };
    answer("Red", Tm_PrefsFrm::kOk);
    // The toolbar button and the Preferences menu command both open the same dialog, and both
    // routes are exercised.
    Trigger("m_PrefsBtn");
    // Applying a skin sets the application style sheet to the text of the skin file, byte for
    // byte.
    EXPECT_EQ(qApp->styleSheet().toStdString(), "QMainWindow { background: #ff0000; }");
    answer("None", Tm_PrefsFrm::kOk);
    Trigger("Preferences1");
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    // A cancelled dialog leaves the empty style sheet set by the earlier "None".
    answer("Blue", Tm_PrefsFrm::kCancel);
    Trigger("Preferences1");
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    answer("Default", Tm_PrefsFrm::kOk);
    Trigger("Preferences1");
    EXPECT_EQ(qApp->styleSheet().toStdString(), BuiltInSkin());
    // A skin whose file went missing falls back to the built-in look.
    answer("Blue", Tm_PrefsFrm::kOk);
    Trigger("Preferences1");
    EXPECT_EQ(qApp->styleSheet().toStdString(), "QMainWindow { background: #0000ff; }");
    // The file is removed after "Blue" was stored, and the skin is then applied directly, as would
    // happen on the next start.
    std::filesystem::remove(Skins() + "/Blue/Blue.ssk");
    ApplySkin(Prefs());
    EXPECT_EQ(qApp->styleSheet().toStdString(), BuiltInSkin());
    // Every queued reply was consumed, so each trigger opened exactly one modal dialog.
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

// Closing the dialog, by Esc or by OK with the question format as it was, leaves the pane of a Test where
// it was: on the Answers view. A format changed by OK shows the question again as that format does.
TEST_F(PreferencesTest, ClosingLeavesThePaneOfATestWhereItWas)
{
    // A book in the Test phase with a started session, so the question pane and its Answers view
    // exist.
    OpenBook(lf::test::ThreeQuestions, EPhase::Test);
    StartSession();
    // Queues a reply that sets the question format, closes by OK or Esc, then runs the command.
    // With the format the options already hold, OK changes nothing in the format.
    const auto close = [this](bool ok, int format)
    {
        dialogs.AnswerModal(
            [ok, format](QDialog& shown)
            {
                shown.show();
                Named<QComboBox>(shown, "m_pQuestionFormat")->setCurrentIndex(format);
                if (ok)
                    Ok(static_cast<Tm_PrefsFrm&>(shown));
                else
                    QTest::keyClick(&shown, Qt::Key_Escape);
                return shown.result();
            });
        Trigger("Preferences1");
    };
    for (const int format : {0, 1})
    {
        // Set before the dialog opens, because the dialog fills its combo from this option.
        Prefs().m_QAX_TYPE_LEARN = static_cast<std::int8_t>(format);
        for (const bool ok : {false, true})
        {
            // Before every close the pane is switched to the Answers view, so each round checks
            // that the pane stays there.
            Click("m_AnswerBtn");
            ASSERT_EQ(Probe().ActiveView(), EView::Answers);
            close(ok, format);
            EXPECT_EQ(Probe().ActiveView(), EView::Answers) << "format " << format << (ok ? " OK" : " Esc");
        }
    }
    // From VAD to QX: the answer choices show under the question.
    Click("m_AnswerBtn");
    // The loops leave the format at 1 (VAD); setting 0 (QX) is a real change, and that change
    // brings the question view back.
    close(true, 0);
    EXPECT_EQ(Prefs().m_QAX_TYPE_LEARN, 0);
    EXPECT_EQ(Probe().ActiveView(), EView::Question);
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

// --- Every option the dialog edits ---

// One option with its control: how the control shows a value and takes one, how the option is read and
// set, and two values the test swaps between (the first is never what the form holds before it is filled
// for both).
struct SControlRow
{
    // The dialog object name that Named() looks up.
    const char* control;
    // Reads the control's value as text, so controls of every kind compare the same way.
    std::function<std::string(QWidget&)> shown;
    // Puts a value into the control as a user would.
    std::function<void(QWidget&, const std::string&)> change;
    // Reads the option from the preferences, as text in the same form as shown.
    std::function<std::string(const CPrefs&)> stored;
    // Writes the option before the dialog opens.
    std::function<void(CPrefs&, const std::string&)> store;
    // The two values the test swaps between; each one is tried as the starting value in turn.
    std::array<std::string, 2> values;
};

// Lets check boxes and bool options compare as the same text.
std::string Flag(bool on)
{
    return on ? "on" : "off";
}

TEST_F(PreferencesTest, EveryControlShowsItsOptionAndOkOrItsButtonStoresAChange)
{
    // Two books folders, each with a book, so that choosing either finds books and asks nothing.
    const std::string folderA = program.folder() + "A";
    // Two folders that each hold a book, so storing either one finds books and raises no "not
    // found" warning; the final check for no messages depends on this.
    const std::string folderB = program.folder() + "B";
    for (const std::string& folder : {folderA, folderB})
    {
        std::filesystem::create_directories(folder);
        WriteBook(folder + "/Quiz.lnf", lf::test::ThreeQuestions);
    }
    // Builds the check box part of a row; stored and store stay empty here and are filled in for
    // each option below.
    const auto check = [](const char* name)
    {
        return SControlRow{name,
                           [](QWidget& w) { return Flag(static_cast<QCheckBox&>(w).isChecked()); },
                           [](QWidget& w, const std::string& v)
                           { static_cast<QCheckBox&>(w).setChecked(v == "on"); },
                           nullptr,
                           nullptr,
                           {"on", "off"}};
    };
    SControlRow update = check("m_ChekNewVersionCheck");
    update.stored = [](const CPrefs& p) { return Flag(p.m_EnabledAutoUpdate); };
    update.store = [](CPrefs& p, const std::string& v) { p.m_EnabledAutoUpdate = v == "on"; };
    SControlRow backup = check("m_pEnableBackupCheck");
    backup.stored = [](const CPrefs& p) { return Flag(p.m_BackupAllow); };
    backup.store = [](CPrefs& p, const std::string& v) { p.m_BackupAllow = v == "on"; };
    const std::vector<SControlRow> rows = {
        update,
        backup,
        {"m_pBackupTimeSpin",
         [](QWidget& w) { return std::to_string(static_cast<QSpinBox&>(w).value()); },
         [](QWidget& w, const std::string& v) { static_cast<QSpinBox&>(w).setValue(std::stoi(v)); },
         [](const CPrefs& p) { return std::to_string(p.m_BackupTime); },
         [](CPrefs& p, const std::string& v) { p.m_BackupTime = std::stoi(v); },
         {"7", "90"}},
        {"m_pQuestionFormat",
         [](QWidget& w) { return std::to_string(static_cast<QComboBox&>(w).currentIndex()); },
         [](QWidget& w, const std::string& v) { static_cast<QComboBox&>(w).setCurrentIndex(std::stoi(v)); },
         [](const CPrefs& p) { return std::to_string(p.m_QAX_TYPE_LEARN); },
         [](CPrefs& p, const std::string& v) { p.m_QAX_TYPE_LEARN = static_cast<std::int8_t>(std::stoi(v)); },
         {"1", "2"}},
        {"m_DefaultFolderStr",
         [](QWidget& w) { return static_cast<QLineEdit&>(w).text().toStdString(); },
         [](QWidget& w, const std::string& v)
         { static_cast<QLineEdit&>(w).setText(QString::fromStdString(v)); },
         [](const CPrefs& p) { return p.GetBooksDirectory(); },
         [](CPrefs& p, const std::string& v) { p.SetBooksDirectory(v); },
         {folderA, folderB}},
        {"m_pSkinList",
         [](QWidget& w)
         {
             const QListWidgetItem* row = static_cast<QListWidget&>(w).currentItem();
             return row ? row->text().toStdString() : std::string();
         },
         [](QWidget& w, const std::string& v)
         {
             auto& list = static_cast<QListWidget&>(w);
             // An unmatched text gives a null item, which clears the selection.
             list.setCurrentItem(list.findItems(QString::fromStdString(v), Qt::MatchExactly).value(0));
         },
         [](const CPrefs& p) { return !p.m_EnableSkin      ? "None"
                                      : p.m_UseDefaultSkin ? "Default"
                                                           : "Red"; },
         [](CPrefs& p, const std::string& v)
         {
             p.m_EnableSkin = v != "None";
             p.m_UseDefaultSkin = v == "Default";
             // Relative to the Skins folder, like the "Blue" path.
             p.m_ExternalSkinPath = v == "Red" ? "/Red.ssk" : "";
         },
         {"Red", "None"}},
        // The font is written the moment its buttons are used, not on OK.
        {"m_FontView",
         [](QWidget& w) { return static_cast<QLabel&>(w).text().toStdString(); },
         [this](QWidget& w, const std::string& v)
         {
             // "Arial" is the name the default font button writes (the font test shows this). Any
             // other name is queued as the answer of the font picker, and then the select button
             // is pressed.
             if (v == "Arial")
                 return Named<QPushButton>(*w.window(), "m_pSetDefaultFontBtn")->click();
             dialogs.AnswerFont(lf::qt::SFontChoice{v, 14, 1, 0, false, false, false, false});
             Named<QPushButton>(*w.window(), "m_pSelectFontBtn")->click();
         },
         [](const CPrefs& p) { return p.m_FieldFontName; },
         [](CPrefs& p, const std::string& v) { p.m_FieldFontName = v; },
         {"Courier", "Arial"}},
    };
    // The question format's list shows in the Moodle style only.
    Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);

    // Every control that takes a value has its row.
    {
        // Finds every widget that takes a value: checkable buttons, spin boxes, combos, item views
        // and line edits. Line edits whose names start with "qt_" are Qt's own inner ones, such as
        // a spin box's editor, and are left out.
        const auto dialog = ShowDialog();
        std::vector<QWidget*> inputs;
        for (QWidget* w : dialog->findChildren<QWidget*>())
            if (qobject_cast<QAbstractButton*>(w)
                    ? static_cast<QAbstractButton*>(w)->isCheckable()
                    : (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
                       qobject_cast<QAbstractItemView*>(w) ||
                       (qobject_cast<QLineEdit*>(w) && !w->objectName().startsWith("qt_"))))
                inputs.push_back(w);
        for (QWidget* w : inputs)
            EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                    [w](const SControlRow& row) { return w->objectName() == row.control; }))
                << w->objectName().toStdString() << " takes a value but has no row here";
    }

    // For each option and each starting value: store it, open the dialog, check the control shows
    // it, change the control to the other value, press OK, and check the option now holds that
    // value.
    for (const SControlRow& row : rows)
    {
        for (const int first : {0, 1})
        {
            const std::string& before = row.values[static_cast<std::size_t>(first)];
            // With first 0 this reads values[1]; with first 1 it reads values[0].
            const std::string& after = row.values[static_cast<std::size_t>(1 - first)];
            row.store(Prefs(), before);
            const auto dialog = ShowDialog();
            QWidget& control = *Named<QWidget>(*dialog, row.control);
            EXPECT_EQ(row.shown(control), before) << row.control << " does not show the stored option";
            row.change(control, after);
            Ok(*dialog);
            EXPECT_EQ(dialog->result(), Tm_PrefsFrm::kOk) << row.control;
            EXPECT_EQ(row.stored(Prefs()), after) << row.control << " does not store a change";
        }
    }
    // Neither folder change raised a message, because both folders hold a book.
    EXPECT_TRUE(dialogs.messages.empty());
}

// --- Font, backup, question format ---

TEST_F(PreferencesTest, FontIsWrittenAtOnceAndCancelKeepsIt)
{
    Prefs().m_FieldFontName = "Courier";
    Prefs().m_FieldFontSize = 20;
    Prefs().m_FieldFontStyleBold = true;
    std::string shown;
    dialogs.AnswerModal(
        [&shown](QDialog& dialog)
        {
            dialog.show();
            shown = Named<QLabel>(dialog, "m_FontView")->text().toStdString();
            EXPECT_TRUE(Named<QLabel>(dialog, "m_FontView")->font().bold());
            // The default font button writes the options at once, so the Cancel that follows
            // cannot undo it.
            Named<QPushButton>(dialog, "m_pSetDefaultFontBtn")->click();
            Named<QPushButton>(dialog, "m_CancelBtn")->click();
            return dialog.result();
        });
    Trigger("m_PrefsBtn");
    EXPECT_EQ(shown, "Courier");
    EXPECT_EQ(Prefs().m_FieldFontName, "Arial");
    EXPECT_EQ(Prefs().m_FieldFontSize, 12);
    EXPECT_EQ(Prefs().m_FieldFontCharSet, 1);
    EXPECT_EQ(Prefs().m_FieldFontColor, 0x80000008u);
    EXPECT_FALSE(Prefs().m_FieldFontStyleBold);
    // The texts of the program take the font at once.
    EXPECT_EQ(lf::RichTextHost().fieldFont,
              (lf::SRichFieldFont{"Arial", 12, 1, 0x80000008, false, false, false, false}));

    // The font dialog starts from the options' font; its answer is written at once and shown.
    dialogs.AnswerFont(lf::qt::SFontChoice{"Verdana", 14, 1, 0x0000FF, false, true, false, false});
    dialogs.AnswerModal(
        [&shown](QDialog& dialog)
        {
            dialog.show();
            Named<QPushButton>(dialog, "m_pSelectFontBtn")->click();
            shown = Named<QLabel>(dialog, "m_FontView")->text().toStdString();
            // Rejected after choosing: the chosen font must still have been written.
            dialog.reject();
            return dialog.result();
        });
    Trigger("Preferences1");
    ASSERT_EQ(dialogs.fontRequests.size(), 1u);
    // The picker starts from the options' current font, which is "Arial" after the default button
    // earlier in this test.
    EXPECT_EQ(dialogs.fontRequests[0].name, "Arial");
    EXPECT_EQ(shown, "Verdana");
    EXPECT_EQ(Prefs().m_FieldFontName, "Verdana");
    EXPECT_EQ(Prefs().m_FieldFontSize, 14);
    EXPECT_TRUE(Prefs().m_FieldFontStyleItalic);
    EXPECT_EQ(Prefs().m_FieldFontColor, 0x0000FFu);
    EXPECT_EQ(lf::RichTextHost().fieldFont.name, "Verdana");
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

TEST_F(PreferencesTest, BackupQuestionFormatAndStartUpCheckAreWrittenOnOk)
{
    Prefs().m_BackupAllow = false;
    Prefs().m_BackupTime = 30;
    // The Flashcard style hides both the question format combo and the book module group.
    Prefs().m_ViewMode = ToNumber(EQuestionStyle::Flashcard);
    auto dialog = ShowDialog();
    auto* backup = Named<QCheckBox>(*dialog, "m_pEnableBackupCheck");
    auto* time = Named<QSpinBox>(*dialog, "m_pBackupTimeSpin");
    EXPECT_FALSE(backup->isChecked());
    EXPECT_FALSE(Named<QWidget>(*dialog, "m_pBackupTimeView")->isVisible());
    EXPECT_EQ(time->value(), 30);
    EXPECT_FALSE(Named<QComboBox>(*dialog, "m_pQuestionFormat")->isVisible());
    EXPECT_FALSE(Named<QWidget>(*dialog, "m_pBookModulePrefsGroupBox")->isVisible());
    // Ticking the check box shows the backup time controls.
    backup->click();
    EXPECT_TRUE(Named<QWidget>(*dialog, "m_pBackupTimeView")->isVisible());
    // The spin box clamps to the range 1 to 3600: 0 becomes 1 and 5000 becomes 3600.
    time->setValue(0);
    EXPECT_EQ(time->value(), 1);
    time->setValue(5000);
    EXPECT_EQ(time->value(), 3600);
    Named<QCheckBox>(*dialog, "m_ChekNewVersionCheck")->setChecked(true);
    Ok(*dialog);
    EXPECT_TRUE(Prefs().m_BackupAllow);
    // The clamped value is what gets stored.
    EXPECT_EQ(Prefs().m_BackupTime, 3600);
    EXPECT_TRUE(Prefs().m_EnabledAutoUpdate);

    Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
    dialog = ShowDialog();
    auto* format = Named<QComboBox>(*dialog, "m_pQuestionFormat");
    EXPECT_TRUE(format->isVisible());
    // Three formats, with "VAD" at index 1, the value stored below.
    EXPECT_EQ(format->count(), 3);
    EXPECT_EQ(format->itemText(1).toStdString(), "VAD");
    format->setCurrentIndex(1);
    Ok(*dialog);
    EXPECT_EQ(Prefs().m_QAX_TYPE_LEARN, 1);
    // The dialog's size after OK is compared with exact pixels, so a layout change in the dialog
    // shows up here.
    EXPECT_EQ(dialog->size(), QSize(692, 524));
}

// --- The books folder ---

TEST_F(PreferencesTest, NewBooksFolderIsCreatedRescannedAndGetsItsBackupFolder)
{
    // A separate temporary folder, so B2 does not exist until OK creates it.
    TempDir elsewhere;
    const std::string b2 = elsewhere.folder() + "B2";
    auto dialog = ShowDialog();
    EXPECT_EQ(Named<QLineEdit>(*dialog, "m_DefaultFolderStr")->text().toStdString(), BooksFolder());
    Named<QLineEdit>(*dialog, "m_DefaultFolderStr")->setText(QString::fromStdString(b2));
    // The reply to the warning that OK raises for a folder without books.
    dialogs.AnswerMessage(1);
    Ok(*dialog);
    EXPECT_EQ(dialog->result(), Tm_PrefsFrm::kOk);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, kBooksNotFound);
    EXPECT_EQ(dialogs.messages[0].kind, lf::qt::MsgKind::Warning);
    EXPECT_TRUE(std::filesystem::is_directory(b2));
    EXPECT_EQ(Prefs().GetBooksDirectory(), b2);
    // The backup folder follows the books folder as its "Temp/" subfolder, and is created with it.
    // B2 has no trailing slash, so "/Temp/" is added.
    EXPECT_EQ(Prefs().m_BackupDirectory, b2 + "/Temp/");
    EXPECT_TRUE(std::filesystem::is_directory(b2 + "/Temp"));
    EXPECT_EQ(Books().GetCount(), 0);

    // Back to a folder with a book: rescanned without a warning.
    WriteBook(BookPath("Quiz.lnf"), lf::test::ThreeQuestions);
    dialog = ShowDialog();
    Named<QLineEdit>(*dialog, "m_DefaultFolderStr")->setText(QString::fromStdString(BooksFolder()));
    Ok(*dialog);
    // Still one message: the earlier warning, and none for this folder, which now holds a book.
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(Books().GetCount(), 1);
    // BooksFolder() ends with a slash, so "Temp/" is appended directly.
    EXPECT_EQ(Prefs().m_BackupDirectory, BooksFolder() + "Temp/");
}

TEST_F(PreferencesTest, FolderThatCannotBeMadeOrWrittenIsRefusedAndTheDialogStays)
{
    const std::string kept = Prefs().GetBooksDirectory();
    Prefs().m_EnabledAutoUpdate = false;
    // A plain file used as a parent: no folder can be made beneath it.
    const std::string file = program.file("plain.txt");
    std::ofstream(file) << "x";
    auto dialog = ShowDialog();
    auto* folder = Named<QLineEdit>(*dialog, "m_DefaultFolderStr");
    // A change to another option, to show that a refused OK stores nothing at all.
    Named<QCheckBox>(*dialog, "m_ChekNewVersionCheck")->setChecked(true);

    // A folder that cannot be made: nothing is stored.
    folder->setText(QString::fromStdString(file + "/Books"));
    dialogs.AnswerMessage(1);
    Ok(*dialog);
    // A folder that cannot be written (not even by the system's administrator): the old one comes back.
    folder->setText("/proc");
    dialogs.AnswerMessage(1);
    Ok(*dialog);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "Can't create the book folder.");
    EXPECT_EQ(dialogs.messages[0].kind, lf::qt::MsgKind::Error);
    EXPECT_EQ(dialogs.messages[1].text,
              "You do not have write permission in /proc folder. Please try a different location.");
    EXPECT_EQ(dialogs.messages[1].kind, lf::qt::MsgKind::Error);
    EXPECT_EQ(Prefs().GetBooksDirectory(), kept);
    // After the refusal the edit shows the kept folder again.
    EXPECT_EQ(folder->text().toStdString(), kept);
    EXPECT_FALSE(Prefs().m_EnabledAutoUpdate);
    EXPECT_TRUE(dialog->isVisible());
    // The result 0 shows that neither OK nor Cancel ended the dialog.
    EXPECT_EQ(dialog->result(), 0);
}

TEST_F(PreferencesTest, BrowseAndDefaultFillTheFolderEdit)
{
    auto dialog = ShowDialog();
    // The reply of the folder picker, which Browse copies into the edit unchanged, trailing slash
    // included.
    dialogs.AnswerFolder(std::string("/srv/books/"));
    Named<QPushButton>(*dialog, "m_BrowseBtn")->click();
    EXPECT_EQ(Named<QLineEdit>(*dialog, "m_DefaultFolderStr")->text().toStdString(), "/srv/books/");
    Named<QPushButton>(*dialog, "m_DefaultBtn")->click();
    EXPECT_EQ(Named<QLineEdit>(*dialog, "m_DefaultFolderStr")->text().toStdString(), GetDefaultBooksFolder());
}

// --- Home Page Books ---

TEST_F(PreferencesTest, HomePageBooksEditsTheElevenEntriesAndEmptyClearsOne)
{
    // Entries 0 and 10, the first and last of the eleven; their edits are numbered 1 and 11.
    Prefs().m_BooksDisplay[0] = "Biology";
    Prefs().m_BooksPath[0] = "/b/Biology.lnf";
    Prefs().m_BooksDisplay[10] = "Last";
    // This dialog takes the options directly and writes into them on OK.
    TCBooksPathPrefsFrm books(Prefs());
    books.show();
    EXPECT_EQ(books.windowTitle().toStdString(), "Home Page Books");
    EXPECT_EQ(Named<QLineEdit>(books, "m_pDislpayEdit1")->text().toStdString(), "Biology");
    EXPECT_EQ(Named<QLineEdit>(books, "m_pLinkEdit1")->text().toStdString(), "/b/Biology.lnf");
    EXPECT_EQ(Named<QLineEdit>(books, "m_pDislpayEdit11")->text().toStdString(), "Last");

    // A display text of "Empty" is stored as an empty string, as the check after OK shows.
    Named<QLineEdit>(books, "m_pDislpayEdit2")->setText("Empty");
    Named<QLineEdit>(books, "m_pLinkEdit2")->setText("/b/Two.lnf");
    Named<QToolButton>(books, "ClearBtn11")->click();
    EXPECT_TRUE(Named<QLineEdit>(books, "m_pDislpayEdit11")->text().isEmpty());
    // The reply to the open dialog that Browse for entry 3 raises; it lands in the path at index
    // 2.
    dialogs.AnswerOpen(BooksFolder() + "Chem.lnf");
    Named<QToolButton>(books, "BrowseBtn3")->click();
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].filter, "Lernfold v4|*.lnf|Lernfold v3|*.lnf3|PDB file (*.pdb)|*.pdb");
    EXPECT_EQ(dialogs.openRequests[0].initialFolder, BooksFolder());
    books.ClearFildsClick(&books); // not one of the buttons: nothing happens
    Named<QPushButton>(books, "m_pOkBtn")->click();
    EXPECT_EQ(books.result(), TCBooksPathPrefsFrm::kOk);
    EXPECT_EQ(Prefs().m_BooksDisplay[1], "");
    EXPECT_EQ(Prefs().m_BooksPath[1], "/b/Two.lnf");
    EXPECT_EQ(Prefs().m_BooksPath[2], BooksFolder() + "Chem.lnf");
    EXPECT_EQ(Prefs().m_BooksDisplay[0], "Biology");
    EXPECT_EQ(Prefs().m_BooksDisplay[10], "");
}

// --- Text zoom ---

class ZoomTest : public testing::Test, public lf::test::MainWindowHarness
{
protected:
    // A book in the Flash phase with a started session, so the question view exists and can be
    // zoomed.
    ZoomTest()
    {
        OpenBook(lf::test::ThreeQuestions, EPhase::Flash);
        StartSession();
    }
    int Step() { return Probe().FontSizeStep(); }
    bool Enabled(const char* button) { return Child<QToolButton>(button)->isEnabled(); }
    // The smallest text size the question view draws.
    int SmallestDrawn()
    {
        // Each style's size plus the zoom step, floored at 1. For example, size 10 at step -7
        // draws at 3, and size 2 at step -5 draws at max(1, -3) = 1.
        int smallest = 1000;
        for (const auto& style : Probe().QuestionView()->Document().styles.textStyles)
            smallest = std::min(smallest, std::max(1, style.size + Probe().QuestionView()->ZoomStep()));
        return smallest;
    }
};

TEST_F(ZoomTest, IncreaseStopsAtFiftyAndNormalUndoesTheZoom)
{
    // Fifty clicks from 0 reach 50, so each click adds one step.
    for (int i = 0; i < 50; ++i)
        Click("m_IncreaseBtn");
    EXPECT_EQ(Step(), 50);
    EXPECT_FALSE(Enabled("m_IncreaseBtn"));
    // A click on the disabled button leaves the step at 50.
    Click("m_IncreaseBtn");
    EXPECT_EQ(Step(), 50);
    EXPECT_EQ(Probe().QuestionView()->ZoomStep(), 50);

    Click("m_FontNormalBtn");
    for (int i = 0; i < 3; ++i)
        Click("m_IncreaseBtn");
    EXPECT_EQ(Probe().QuestionView()->ZoomStep(), 3);
    Click("m_FontNormalBtn");
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Probe().QuestionView()->ZoomStep(), 0);
    EXPECT_TRUE(Enabled("m_IncreaseBtn"));
}

TEST_F(ZoomTest, DecreaseStopsAtTheSmallestSizeAllowed)
{
    int presses = 0;
    // Bounded at 100 presses, so a button that never disables still ends the loop; the EXPECT_LT
    // after it reports that case.
    while (Enabled("m_DecreaseBtn") && presses < 100)
    {
        Click("m_DecreaseBtn");
        ++presses;
    }
    EXPECT_LT(presses, 100);
    EXPECT_EQ(SmallestDrawn(), 3);
    const int stopped = Step();
    // A full refresh of the form must neither enable the decrease button again nor move the step.
    Probe().OnUpdateForm(CViewParts::All(), false);
    EXPECT_FALSE(Enabled("m_DecreaseBtn"));
    EXPECT_EQ(Step(), stopped);
}

TEST_F(ZoomTest, StepIsKeptAcrossARestartWithinItsLimits)
{
    for (int i = 0; i < 5; ++i)
        Click("m_IncreaseBtn");
    // The book and the window are closed before the windows are destroyed, so the step is stored
    // and read back by the new Start.
    Trigger("CloseBook1");
    ASSERT_TRUE(Main().close());
    windows.reset();
    Start();
    EXPECT_EQ(Step(), 5);
    OpenBookFile("Quiz.lnf", EPhase::Flash);
    StartSession();
    EXPECT_EQ(Probe().QuestionView()->ZoomStep(), 5);

    windows.reset();
    // A stored step below the lower limit: after the restart it reads as -25.
    WriteValueToRegistry("MainFormFontSize", -40);
    Start();
    EXPECT_EQ(Step(), -25);
}

TEST_F(ZoomTest, ZoomWindowShowsTheStepAsAPercentageAndSetsIt)
{
    // Six steps read as 150 percent, and choosing 200 percent sets 12 steps, so here each 50
    // percent is six steps.
    for (int i = 0; i < 6; ++i)
        Click("m_IncreaseBtn");
    dialogs.AnswerModal(
        [](QDialog& shown)
        {
            auto& zoom = static_cast<Tm_pZoomFrm&>(shown);
            EXPECT_EQ(zoom.GetPercent(), 150);
            EXPECT_TRUE(Named<QRadioButton>(zoom, "m_150_RadioButton")->isChecked());
            Named<QRadioButton>(zoom, "m_200_RadioButton")->setChecked(true);
            // 1 stands for the dialog being accepted; the later queued 2 is a cancel, which leaves
            // the step as it was.
            return 1;
        });
    Trigger("Zoom1");
    EXPECT_EQ(Step(), 12);
    EXPECT_EQ(Probe().QuestionView()->ZoomStep(), 12);
    // Cancel changes nothing.
    dialogs.AnswerModal(2);
    Trigger("Zoom1");
    EXPECT_EQ(Step(), 12);
}

} // namespace

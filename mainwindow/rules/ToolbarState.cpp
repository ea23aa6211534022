/*
 * Turns one snapshot of the window's phase, question style, book and view state into name-keyed
 * maps of visibility, enablement, check marks and pressed states, plus the panel stack, the
 * navigation hints and the shortcut keys. ComputeToolbarState fills the result in numbered stages.
 * Later stages read earlier ones back through IsVisible, so their order matters. IsStudying gates
 * most editing and study items, while keepButtons skips the button stage and leaves panels, menus
 * and hints to follow the input. The window applies the maps to its controls by name.
 */
#include "mainwindow/rules/ToolbarState.h"

#include <initializer_list>

namespace
{

// Inserts any name not yet in the map, and a later call over an overlapping name overwrites the
// earlier value.
void SetAll(std::map<std::string, bool>& map, std::initializer_list<const char*> names, bool value)
{
    for (const char* name : names)
        map[name] = value;
}

// A name missing from the map reads as false, so it cannot be told apart from an explicit false.
bool Lookup(const std::map<std::string, bool>& map, const std::string& name)
{
    const auto found = map.find(name);
    return found != map.end() && found->second;
}

} // namespace

bool SToolbarState::IsVisible(const std::string& name) const
{
    return Lookup(visible, name);
}
bool SToolbarState::IsChecked(const std::string& name) const
{
    return Lookup(checked, name);
}
bool SToolbarState::IsPressed(const std::string& name) const
{
    return Lookup(pressed, name);
}

// Example: phase Test, session panel and selector hidden, question view shown gives true; showing
// the session panel turns it false although the phase is still Test.
bool IsStudying(const SToolbarInput& input)
{
    return input.phase != EPhase::None && !input.sessionPanelVisible && !input.selectorVisible &&
           input.mainViewVisible;
}

// Touches only the three print names, so they can be refreshed without recomputing the rest of the
// state.
void ComputePrintCommands(bool wholeBookLoaded, SToolbarState& state)
{
    SetAll(state.visible, {"m_PrintBtn", "Print1", "N6"}, wholeBookLoaded);
}

SToolbarState ComputeToolbarState(const SToolbarInput& input)
{
    SToolbarState state;
    const EPhase phase = input.phase;
    const bool test = phase == EPhase::Test;
    const bool review = phase == EPhase::Review;
    const bool flash = phase == EPhase::Flash;
    const bool edit = phase == EPhase::Edit;
    const bool studying = IsStudying(input);
    // Editing needs the question view on show, while edit alone, which the buttons below use,
    // holds even when the session panel covers the view.
    const bool editing = studying && edit;
    const bool studyPhase = test || review || flash;
    // Pause takes the place of Back while a Test runs against a time limit.
    const bool pause = test && input.timerOn;

    // 1. Phase commands are always at hand.
    SetAll(state.enabled,
           {"m_TestBtn", "m_RewieBtn", "m_LearnMaterialBtn", "m_EditBtn", "Test1MenuItem", "Review1MenuItem",
            "Flash1MenuItem", "Edit2MenuItem"},
           true);
    ComputePrintCommands(input.wholeBookLoaded, state);

    // 2. Toolbar panels, stacked from the top.
    if (input.showStandardToolbar)
        state.panels.push_back("m_pToolbar1Panel");
    // The second panel needs both studying and the standard toolbar, so with the standard toolbar
    // off only the two formatting panels can ever be stacked.
    if (studying && input.showStandardToolbar)
        state.panels.push_back("m_pToolbar2Panel");
    if (editing && input.showFormattingToolbar)
    {
        state.panels.push_back("m_pToolbar3Panel");
        state.panels.push_back("m_pToolbar4Panel");
    }
    // Every known panel is first set hidden and then the stacked ones shown, so a panel left out
    // of the stack reads as hidden and not as absent; example: studying in Edit with formatting
    // off gives panels 1 and 2 true, 3 and 4 false.
    for (const char* panel : {"m_pToolbar1Panel", "m_pToolbar2Panel", "m_pToolbar3Panel", "m_pToolbar4Panel"})
        state.visible[panel] = false;
    for (const std::string& panel : state.panels)
        state.visible[panel] = true;

    // 3. Buttons.
    if (!input.keepButtons)
    {
        // With keepButtons none of these names is written at all, so IsVisible reports false for
        // them and the window keeps their present state.
        SetAll(state.visible, {"m_TestBtn", "m_RewieBtn", "m_LearnMaterialBtn", "m_EditBtn", "m_Separator1"},
               true);
        SetAll(state.visible,
               {"m_NewBtn", "m_OpenBookBtn", "m_SaveBtn", "m_SaveAsBtn", "m_DeleteBookBtn",
                "m_RestoreBookBtn", "m_Separator3", "m_ImportExportBtn", "m_Separator4", "m_DeleteRecordBtn",
                "m_CutBtn", "m_CopyBtn", "m_PasteBtn", "m_PasteArchiveBtn", "m_UndoBtn", "m_RedoBtn",
                "m_Separator5", "m_pInsertHyperlinkBtn", "m_pVoiceCaptureBtn"},
               edit);
        // The plain New and Duplicate buttons and the drop-down forms below exclude each other: in
        // Edit with Moodle style only the drop-downs show, in Edit with any other style only the
        // plain buttons.
        SetAll(state.visible, {"m_NewRecordBtn", "m_DuplicateRecordBtn"},
               edit && input.viewMode != EQuestionStyle::Moodle);
        SetAll(state.visible,
               {"m_NewRecordDropDownBtn", "m_DuplicateRecordDropDownBtn", "m_ConvertRecordDropDownBtn",
                "m_pAddNewQuestionPopupMenu", "m_pDuplicatePopupMenu", "m_pConvertPopupMenu"},
               edit && input.viewMode == EQuestionStyle::Moodle);
        state.visible["m_ScoreBtn"] = studyPhase;
        state.visible["m_PauseBtn"] = pause;
        // Back and Pause swap: a Test with its timer on shows Pause and hides Back, every other
        // case the reverse.
        state.visible["m_BackToolBarBtn"] = !pause;
        state.visible["m_EndSessionBtn"] = test;
        // With the child toolbar hidden, the list button gets no entry and reads as not visible.
        if (input.childToolBarVisible)
            state.visible["m_ListBtn"] = review || flash || edit;
        state.visible["m_PrefsBtn"] = true;
        SetAll(state.visible,
               {"m_SyncBtn", "m_MoodleModeBtn", "m_TimerBtn", "m_DBSyncBtn", "m_Separator2", "m_WizardBtn",
                "m_pSavePicturesBtn", "m_pTextToWmf", "m_pScaleBtn"},
               false);
    }

    // 4. Menus.
    SetAll(state.visible,
           {"Help1", "Tools1", "View1", "QuestionStyle1", "Session1", "Phase1", "File1", "NewBook1",
            "OpenBook1"},
           true);
    // These menus follow editing, which needs the question view, unlike the Edit buttons above,
    // which follow the phase alone.
    SetAll(state.visible,
           {"Table2", "ImportandExport1", "N_ImportandExport1", "RestoreBook1", "N_RestoreBook1", "Insert1",
            "Edit1", "Formatting1"},
           editing);
    SetAll(state.visible, {"m_pListViewMenuItem", "N_ListView1"}, studying && (review || flash || edit));
    SetAll(state.visible, {"Zoom1", "N_Zoom1"}, studying && studyPhase);
    SetAll(state.visible, {"ClearAnswers1", "ClearMarks1", "N_ClearAnswers1"}, test);
    SetAll(state.visible, {"Score1", "N_Score1"}, studying && studyPhase);
    // The ways from the question on show back to the session panel, and the end of a Test chapter.
    state.visible["N_Back1"] = studying;
    state.visible["Back1"] = studying && !pause;
    state.visible["Pause1"] = studying && pause;
    state.visible["EndSession1"] = studying && test;
    // Escape leaves a question of a study phase. In the Edit phase it stays with the fields that take it
    // (the chapter number ends its entry with it), and a slip of the key would leave the question.
    const char* leave = studying && studyPhase ? "Esc" : "";
    // Escape goes to whichever of Back and Pause is visible. Example: studying a Review gives
    // Back1 "Esc", Pause1 none and EndSession1 none, while a timed Test moves "Esc" to Pause1.
    state.keys = {{"Back1", "m_BackToolBarBtn", pause ? "" : leave},
                  {"Pause1", "m_PauseBtn", pause ? leave : ""},
                  {"EndSession1", "m_EndSessionBtn", studying && test ? "Ctrl+W" : ""}};
    SetAll(state.visible, {"AppendBook1", "SaveBook1", "SaveBookas1", "DeleteBook1", "N5"},
           edit && input.wholeBookLoaded);
    // Must come after the book items are set because it reads them back; since NewBook1 is always
    // set true above, N4 is visible in every state.
    state.visible["N4"] = state.IsVisible("NewBook1") || state.IsVisible("OpenBook1") ||
                          state.IsVisible("AppendBook1") || state.IsVisible("SaveBook1") ||
                          state.IsVisible("SaveBookas1");
    state.visible["CloseBook1"] = input.wholeBookLoaded;
    // Saving into the books folder needs a book to save.
    state.visible["Saveindefault1"] = input.wholeBookLoaded;

    // 5. Check marks.
    state.checked["Standard1"] = input.showStandardToolbar;
    // Formatting1 gets a check entry only while its menu is visible (editing); otherwise IsChecked
    // reports false.
    if (state.IsVisible("Formatting1"))
        state.checked["Formatting1"] = input.showFormattingToolbar;
    state.checked["Flashcard1MenuItem"] = input.viewMode == EQuestionStyle::Flashcard;
    state.checked["Flashcard1PlusMenuItem"] = input.viewMode == EQuestionStyle::FlashcardPlus;
    state.checked["MultipleChoice1MenuItem"] = input.viewMode == EQuestionStyle::MultipleChoice;
    state.checked["Moodle1MenuItem"] = input.viewMode == EQuestionStyle::Moodle;
    state.checked["Test1MenuItem"] = test;
    state.checked["Review1MenuItem"] = review;
    state.checked["Flash1MenuItem"] = flash;
    state.checked["Edit2MenuItem"] = edit;

    // 6. Pressed phase button and list button.
    state.pressed["m_TestBtn"] = test;
    state.pressed["m_RewieBtn"] = review;
    state.pressed["m_LearnMaterialBtn"] = flash;
    state.pressed["m_EditBtn"] = edit;
    // With keepButtons the button stage did not run, so the list button's visibility is worked out
    // again by the same rule that stage uses.
    const bool listButtonShown = input.keepButtons ? input.childToolBarVisible && (review || flash || edit)
                                                   : state.IsVisible("m_ListBtn");
    if (input.childToolBarVisible && listButtonShown)
        state.pressed["m_ListBtn"] = input.listWindowVisible;
    // The list view menu item is checked only while it is visible; a hidden item gets no check
    // entry.
    if (state.IsVisible("m_pListViewMenuItem"))
        state.checked["m_pListViewMenuItem"] = input.listWindowVisible;

    // 7. Question style button.
    state.viewModeImage = 66 + ToNumber(input.viewMode);

    // 8. Navigation hints: the key hints while studying a book, plain names otherwise.
    if (studyPhase)
    {
        // The key hints depend on the phase alone, not on studying, so a study phase behind the
        // session panel still gets them; each hint is "short|long" split at the bar.
        state.hints["m_PrevBtn"] =
            "Previous Question|[P][O][K] - pressing these keys returns to the previous "
            "question by 1, 10, 100 respectively";
        state.hints["m_QuestionBtn"] =
            "Question|[Q][A][X] - pressing these keys moves to the question, answer "
            "choices, or explanation portion of the problem respectively";
        state.hints["m_AnswerBtn"] =
            "Answer Choices|[A][B][C][D][E] - pressing these keys selects the respective answer choice";
        state.hints["m_ExplainBtn"] = "Explanation|Explanation";
        state.hints["m_NextBtn"] =
            "Next Question|[N][J][U] - pressing these keys advances to the next question "
            "by 1, 10, 100 respectively";
    }
    else
    {
        // Outside the study phases, including Edit and no phase, the short and long texts are the
        // same plain name.
        state.hints["m_PrevBtn"] = "Previous Question|Previous Question";
        state.hints["m_QuestionBtn"] = "Question|Question";
        state.hints["m_AnswerBtn"] = "Answer Choices|Answer Choices";
        state.hints["m_ExplainBtn"] = "Explanation|Explanation";
        state.hints["m_NextBtn"] = "Next Question|Next Question";
    }
    return state;
}

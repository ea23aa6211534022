// The link dialog: the text a link shows and its target, a web address or a voice file that the user
// browses for or records into the book's media folder. Made for one command and freed after it.
#pragma once

#include "mainwindow/dialogs/Onevaluefrm.h"

#include <memory>
#include <string>

class CPrefs;

namespace Ui
{
class Tm_LinkValueFrm;
}

class Tm_LinkValueFrm final : public Tm_OneValueFrm
{
    Q_OBJECT

public:
    // prefs gives the once-per-run switch of the media-folder warning.
    Tm_LinkValueFrm(CPrefs& prefs, QWidget* owner = nullptr);
    ~Tm_LinkValueFrm() override;

    // The fields, the caption and the labels; voice shows the record and browse buttons in place of the
    // link field's copy and paste buttons.
    void SetupLinkDialog(const std::string& link, const std::string& shown, const std::string& linkLabel,
                         const std::string& shownLabel, const std::string& caption, bool voice);
    // Fills each output that is given.
    void GetLinkValues(std::string* link, std::string* shown) const;
    void EnableLinkEdits(bool linkEnabled, bool shownEnabled);
    // Where recordings go and what they are called: the open book's file (empty when it has none), the
    // current question's ID (empty without one) and the prefix of the view ("q", "a" or "x").
    void SetRecordingPlace(const std::string& bookFileName, const std::string& itemID,
                           const std::string& prefix);

    void ClipboardChanged() override;
    void m_Copy2BtnClick();
    void m_Paste2BtnClick();
    void m_pVoiceBtnClick();
    void m_pRecordBtnClick();
    // OK: refused with a warning, the dialog staying open, while the link is empty or still a proposal.
    void m_OkBtnClick();

    std::string m_BookFolder;
    std::string m_MediaFolder;
    std::string m_BookName;
    std::string m_ItemID;
    std::string m_RecordPrefix;
    std::string m_RecordExt = ".wav";

private:
    // The name a chosen or recorded file is stored under: relative to the media folder, else to the book's
    // folder, else the full path (after the warning, unless warn is off or the user chose Ignore).
    std::string StoredName(const std::string& path, bool warn);

    std::unique_ptr<Ui::Tm_LinkValueFrm> m_pLinkUi;
    CPrefs& m_Prefs;
    std::string m_BookFileName;
};

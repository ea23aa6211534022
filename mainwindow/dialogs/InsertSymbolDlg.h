// "Symbol": picks one character of a font, shown as a table of the font's characters 32 to 255, with the
// font and its character set (0 the ordinary one, 2 the symbol set). OK gives the character picked.
#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QTableWidget;
class QLabel;

class TfrmRVInsertSymbol : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRVInsertSymbol(QWidget* parent = nullptr);

    // Presets the font, the character set and the character picked.
    void Init(int character, const std::string& fontName, int charSet);
    // What was picked: the character code (32..255), the font and the character set.
    int Character() const { return m_Character; }
    std::string FontName() const;
    int CharSet() const;

    QTableWidget& CharacterTable() const { return *m_pTable; }

private:
    void FillTable();
    void SelectCharacter(int character);

    QComboBox* m_pFontBox = nullptr;
    QComboBox* m_pCharSetBox = nullptr;
    QTableWidget* m_pTable = nullptr;
    QLabel* m_pCodeLabel = nullptr;
    int m_Character = 32;
};

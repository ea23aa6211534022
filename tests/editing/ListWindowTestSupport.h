// The list window on a collection of its own beside a main window that only records what it is asked:
// the book opened in a phase, the window shown, the events sent to the main window traced, and the
// table's cells, clicks and controls at hand.
#pragma once

#include "editing/ListTable.h"
#include "editing/Listfrm.h"
#include "editing/ListfrmProbe.h"

#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "tests/model/BookBuilder.h"
#include "windows/Managerfrm.h"
#include "windows/dialogs/Renumberdlg.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lf::test
{

// The text of a cell of the list window's table.
inline std::string ListCell(Tm_ListFrm& list, int row, int col)
{
    return Tm_ListFrmProbe(list).Model().index(row, col).data().toString().toStdString();
}
inline QRect ListCellRect(Tm_ListFrm& list, int row, int col)
{
    const Tm_ListFrmProbe probe(list);
    return probe.TableView()->visualRect(probe.Model().index(row, col));
}
// A click on a cell of the list window's table (on the row-number column it highlights the row).
inline void ClickListCell(Tm_ListFrm& list, int row, int col, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(Tm_ListFrmProbe(list).TableView()->viewport(), Qt::LeftButton, modifiers,
                      ListCellRect(list, row, col).center());
}
// The Renumber dialog's answer: the start, the step and the prefix typed, then Renumber pressed.
inline std::function<int(QDialog&)> RenumberWith(int start, int step, std::string prefix)
{
    return [start, step, prefix](QDialog& shown)
    {
        auto& renumber = static_cast<Tm_pRenumberDlg&>(shown);
        renumber.m_pStartNum()->setValue(start);
        renumber.m_pStepNum()->setValue(step);
        renumber.m_pLayerStr()->setText(QString::fromStdString(prefix));
        shown.findChild<QPushButton*>("m_ReNumberBtn")->click();
        return shown.result();
    };
}

// The main window as the list sees it: the chapters chosen and the kinds of new questions are kept.
class CountingMainWindow final : public IMainWindowReceiver
{
public:
    void SelectChapterFromList(std::int32_t chapterID) override { chapters.push_back(chapterID); }
    void OnItemFieldChanged(CBaseItem*) override {}
    void OnShowFieldRequest(EFormEvent) override {}
    void NewQuestionOfCurrentKind(int) override {}
    void NewQuestionOfKind(EQuestionType kind, int) override { kinds.push_back(kind); }
    void OnRefilterRequest() override {}
    void DeleteCurrentQuestion() override {}
    void OnItemsChanged() override {}
    void OnSortRequest() override {}
    void OnListWindowClosed() override {}
    std::vector<std::int32_t> chapters;
    std::vector<EQuestionType> kinds;
};

class ListWindowFixture : public ::testing::Test
{
protected:
    ~ListWindowFixture() override
    {
        manager.SetListWindow(nullptr);
        list.reset();
    }

    // The book in a phase, all chapters, the first question current, and the list window shown.
    void Open(EPhase phase, const std::function<void(BookBuilder&)>& fill)
    {
        BookBuilder builder(items);
        fill(builder);
        items.SetCurrentMode(phase, false);
        items.SetActiveCategory(kAllCategoriesID, false);
        items.Refilter(false);
        items.First();
        items.SetModified(false);
        list = std::make_unique<Tm_ListFrm>(items, session.env.prefs, manager);
        manager.SetListWindow(list.get());
        manager.SetMainWindow(&main);
        manager.SetTrace(
            [this](EFormTarget target, EFormEvent event, const SFormRecord&)
            {
                if (target == EFormTarget::MainWindow)
                    sent.push_back(event);
            });
        list->resize(1100, 600);
        list->show();
        QApplication::processEvents(); // the table is built once the window is on screen
        ASSERT_TRUE(Probe().HasTable() || items.GetGridCount() == 0);
    }
    static void Questions(BookBuilder& book, int count)
    {
        book.chapter("One");
        for (int i = 1; i <= count; ++i)
            book.multipleChoice("Q" + std::to_string(i), {"a", "b"}, 0).layer("1." + std::to_string(i));
    }

    // What no control of the window shows.
    Tm_ListFrmProbe Probe() const { return Tm_ListFrmProbe(*list); }
    std::string Text(int row, int col) const { return ListCell(*list, row, col); }
    QRect CellRect(int row, int col) const { return ListCellRect(*list, row, col); }
    void Click(int row, int col, Qt::KeyboardModifiers modifiers = {})
    {
        ClickListCell(*list, row, col, modifiers);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(Probe().TableView(), static_cast<Qt::Key>(key), modifiers);
    }
    void Type(const char* text)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClicks(focus ? focus : Probe().TableView(), text);
    }
    bool LogHas(const std::string& text) const
    {
        return session.env.LogText().find(text) != std::string::npos;
    }
    std::string Selected() const
    {
        std::string bits;
        for (int r = 0; r < items.GetGridCount(); ++r)
            bits += items.GetGridListItem(r)->TestStatus(qsSelected) ? '1' : '0';
        return bits;
    }
    template <class T> T* Control(const char* name) const { return list->findChild<T*>(name); }

    BookSession session;
    CItemsArray2& items = session.items;
    FormManager manager;
    CountingMainWindow main;
    std::unique_ptr<Tm_ListFrm> list;
    std::vector<EFormEvent> sent;
};

} // namespace lf::test

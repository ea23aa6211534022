// A field that takes only what its key filter lets a user type refuses a drop of anything else: the drop
// is not accepted, so the field the text was dragged from keeps it.
#include "platform/qt/TypedTextValidator.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>

#include <gtest/gtest.h>

namespace
{

struct SDrop
{
    const char* text;
    bool taken;
};

class DropOnADigitField : public testing::TestWithParam<SDrop>
{
};

TEST_P(DropOnADigitField, TakesOnlyWhatTheFilterLetsIn)
{
    QLineEdit field;
    field.setText("12");
    lf::qt::TakeOnlyTypedChars(field, [](char32_t c) { return c >= U'0' && c <= U'9'; });
    field.resize(200, 30);
    field.show();
    QMimeData data;
    data.setText(QString::fromUtf8(GetParam().text));
    const QPointF at(150, 15);
    for (const QEvent::Type type : {QEvent::DragEnter, QEvent::DragMove})
    {
        QDragMoveEvent move(at.toPoint(), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton,
                            Qt::NoModifier, type);
        QApplication::sendEvent(&field, &move);
        EXPECT_EQ(move.isAccepted(), GetParam().taken) << type;
    }
    QDropEvent drop(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(&field, &drop);
    // A drop not accepted tells the drag it moved nothing, so the source removes nothing.
    EXPECT_EQ(drop.isAccepted(), GetParam().taken);
    EXPECT_EQ(field.text() != "12", GetParam().taken) << field.text().toStdString();
}

const SDrop kDrops[] = {
    {"word", false},
    {"3a", false},
    {" ", false},
    {"34", true},
};

INSTANTIATE_TEST_SUITE_P(Texts, DropOnADigitField, testing::ValuesIn(kDrops));

} // namespace

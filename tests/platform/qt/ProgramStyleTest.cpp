// The program's look over the desktop's style, drawn as pixels: a scroll bar's thumb is the darkest part of
// the bar and stands where the value says, a focused button shows its focus whatever moved it there, and a
// disabled button's picture is faded.
#include "platform/qt/ProgramStyle.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// The mean lightness of a band of rows of the picture, without its outer columns (the bar's frame).
double Lightness(const QImage& image, int fromRow, int toRow)
{
    double sum = 0;
    int count = 0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
        {
            sum += QColor(image.pixel(x, y)).lightnessF();
            ++count;
        }
    return count > 0 ? sum / count : 0;
}

// The pixels of the picture's outer ring, two pixels wide: where a frame is drawn, away from the caret.
std::vector<QRgb> Ring(const QImage& image)
{
    std::vector<QRgb> ring;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (x < 2 || y < 2 || x >= image.width() - 2 || y >= image.height() - 2)
                ring.push_back(image.pixel(x, y));
    return ring;
}

class ProgramStyleTest : public ::testing::Test
{
protected:
    // Over Fusion, the style every desktop without a style of its own gets, whose thumb is lighter than
    // its track.
    std::unique_ptr<lf::qt::ProgramStyle> style =
        std::make_unique<lf::qt::ProgramStyle>(QStyleFactory::create("Fusion"));
};

// At the top of a text the darker thumb stands at the top of the bar, at the end at its bottom.
TEST_F(ProgramStyleTest, ScrollBarThumbIsDarkerThanItsTrackAndStandsWhereTheValueSays)
{
    QScrollBar bar(Qt::Vertical);
    bar.setStyle(style.get());
    bar.resize(16, 240);
    bar.setRange(0, 300);
    bar.setPageStep(100);             // a thumb a quarter of the track long
    const int top = 40, bottom = 200; // rows inside the track, away from the arrows
    for (const auto& [value, thumbAtTop] : {std::pair{0, true}, std::pair{300, false}})
    {
        bar.setValue(value);
        const QImage picture = bar.grab().toImage();
        const double upper = Lightness(picture, top, top + 20);
        const double lower = Lightness(picture, bottom - 20, bottom);
        if (thumbAtTop)
            EXPECT_LT(upper + 0.1, lower) << "value " << value;
        else
            EXPECT_LT(lower + 0.1, upper) << "value " << value;
    }
}

// The program gives the focus to a button after a key (Enter in a typed answer): it shows as if Tab had
// moved it there.
TEST_F(ProgramStyleTest, FocusedButtonShowsItsFocusWhateverPutItThere)
{
    QWidget window;
    window.setStyle(style.get());
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QPushButton("First", &window);
    auto* answers = new QPushButton("Answers", &window);
    for (QPushButton* button : {first, answers})
    {
        button->setStyle(style.get());
        layout->addWidget(button);
    }
    window.show();
    QApplication::setActiveWindow(&window);
    first->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(first->hasFocus());
    const QImage unfocused = answers->grab().toImage();
    answers->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(answers->hasFocus());
    ASSERT_FALSE(window.testAttribute(Qt::WA_KeyboardFocusChange));
    EXPECT_NE(answers->grab().toImage(), unfocused);
}

// A text box Tab reaches shows its focus on its frame, written in or only read, without a skin and in each
// skin the program comes with (style sheets that leave text boxes to the style).
TEST_F(ProgramStyleTest, FocusedTextBoxShowsItsFocusInEverySkin)
{
    std::vector<QString> sheets{QString()};
    for (const char* skin : {"Graphite.ssk", "Sandstone/Sandstone.ssk"})
    {
        QFile file(QStringLiteral(LF_TEST_DATA_DIR "/../../resources/Skins/") + QLatin1String(skin));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << skin;
        sheets.push_back(QString::fromUtf8(file.readAll()));
    }
    for (const QString& sheet : sheets)
        for (const bool readOnly : {false, true})
        {
            qApp->setStyleSheet(sheet);
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            auto* name = new QLineEdit(&window);
            auto* info = new QPlainTextEdit("Cells and their parts", &window);
            info->setReadOnly(readOnly);
            layout->addWidget(name);
            layout->addWidget(info);
            window.setStyle(style.get());
            for (QWidget* control : {static_cast<QWidget*>(name), static_cast<QWidget*>(info)})
                control->setStyle(style.get());
            window.show();
            QApplication::setActiveWindow(&window);
            name->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(name->hasFocus());
            const std::vector<QRgb> unfocused = Ring(info->grab().toImage());
            info->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(info->hasFocus());
            EXPECT_NE(Ring(info->grab().toImage()), unfocused)
                << (sheet.isEmpty() ? "no skin" : sheet.left(30).toStdString())
                << (readOnly ? ", read-only" : "");
        }
    qApp->setStyleSheet(QString());
}

TEST_F(ProgramStyleTest, DisabledPictureIsFaded)
{
    QPixmap arrow(16, 16);
    arrow.fill(QColor(0x40, 0x40, 0x40));
    QStyleOption option;
    const QImage normal = style->generatedIconPixmap(QIcon::Normal, arrow, &option).toImage();
    const QImage disabled = style->generatedIconPixmap(QIcon::Disabled, arrow, &option).toImage();
    EXPECT_EQ(qAlpha(normal.pixel(8, 8)), 255);
    EXPECT_LT(qAlpha(disabled.pixel(8, 8)), 128);
}

} // namespace

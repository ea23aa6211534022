/*
 * Provides the shared base of the answer frames: the frame kind, the view panel, m_Controls, and
 * setup helpers that the constructors call in turn. The helpers collect the rich editors, wire
 * grade combos to their buttons and give page buttons their glyphs. Shortcut keys pass through
 * HandleShortcutKey, which asks FrameKeyAction what this kind does with the key. It then focuses
 * the control for the action's digit and runs the action's command through the virtual RunCommand.
 * TCGradedSlotsFrame adds a grade toggle for the numbered slots.
 */
#include "editing/frames/Baseeditanswerframe.h"

#include "platform/qt/QtText.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/RichStyleSheet.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStyle>

#include <utility>

TCBaseEditAnswerFrame::TCBaseEditAnswerFrame(EEditFrame kind, QWidget* parent) : QFrame(parent), m_Kind(kind)
{
}

TCBaseEditAnswerFrame::~TCBaseEditAnswerFrame() = default;

void TCBaseEditAnswerFrame::TakeForm(QWidget* viewPanel)
{
    m_pViewPanel = viewPanel;
    // findChildren searches every descendant of the frame, so editors outside viewPanel are
    // gathered too.
    const QList<lf::qt::RichViewEdit*> editors = findChildren<lf::qt::RichViewEdit*>();
    m_Controls.richEditors.assign(editors.begin(), editors.end());
    for (lf::qt::RichViewEdit* editor : m_Controls.richEditors)
    {
        // Each editor keeps a sheet of its own, so a style one editor adds never shows up in another.
        editor->Document().styles = lf::RichStyleSheet::Default();
        editor->setReadOnly(false);
        // Format runs only after the editor's own sheet is in place and its read-only state has
        // been cleared.
        editor->Format();
    }
}

bool TCBaseEditAnswerFrame::HandleShortcutKey(SShortcutKey key)
{
    const SFrameKeyAction action = FrameKeyAction(m_Kind, key);
    // A key this kind does not take is left alone and reported with false.
    if (!action.Taken())
        return false;
    // A focus of 0 moves nothing. The focus moves before the command runs, so a command that
    // focuses a control has the last word.
    if (action.focus != 0)
        FocusControl(AltTarget(action.focus));
    if (action.command != EFrameCommand::None)
        RunCommand(action.command, action.slot);
    return true;
}

// The default ignores every command; frames with commands of their own override it.
void TCBaseEditAnswerFrame::RunCommand(EFrameCommand, int) {}

void TCBaseEditAnswerFrame::SetQuestionContext(const std::string&, const std::string&) {}

void TCBaseEditAnswerFrame::SetUpGradeSlot(const SGradeSlot& slot, bool withPenalties, int startIndex)
{
    {
        // The blocker keeps clearing, refilling and setting the start index from emitting change
        // signals. It ends with this block, before the buttons are connected.
        const QSignalBlocker block(slot.grade);
        slot.grade->clear();
        for (const std::string& text : GradeComboTexts(withPenalties))
            slot.grade->addItem(lf::qt::ToQString(text));
        slot.grade->setCurrentIndex(startIndex);
    }
    // The combo pointer is copied out because slot is a reference that may not outlive this call.
    // The calculated frame, for one, passes a braced temporary.
    QComboBox* grade = slot.grade;
    // Using this as the context ties each connection to the frame's lifetime.
    connect(slot.full, &QAbstractButton::clicked, this, [grade] { SetGrade(grade, kGradeIndex100); });
    connect(slot.none, &QAbstractButton::clicked, this, [grade] { SetGrade(grade, kGradeIndexNone); });
}

void TCBaseEditAnswerFrame::SetGrade(QComboBox* grade, int index)
{
    // A missing combo is tolerated and leaves nothing changed.
    if (grade != nullptr)
        grade->setCurrentIndex(index);
}

void TCBaseEditAnswerFrame::SetUpPageButtons(QAbstractButton* previous, QAbstractButton* add,
                                             QAbstractButton* remove, QAbstractButton* next)
{
    SetGlyph(previous, "go-previous", "<");
    SetGlyph(add, "list-add", "+");
    SetGlyph(remove, "list-remove", "-");
    SetGlyph(next, "go-next", ">");
    // Only Add starts enabled.
    previous->setEnabled(false);
    remove->setEnabled(false);
    next->setEnabled(false);
}

void TCBaseEditAnswerFrame::TakePageButtons(bool units, QAbstractButton* previous, QAbstractButton* add,
                                            QAbstractButton* remove, QAbstractButton* next)
{
    SetUpPageButtons(previous, add, remove, next);
    // units chooses between the unit and page descriptions for each of the four buttons.
    DescribeButton(units ? EFrameButton::PreviousUnit : EFrameButton::PreviousPage, previous);
    DescribeButton(units ? EFrameButton::AddUnit : EFrameButton::AddPage, add);
    DescribeButton(units ? EFrameButton::DeleteUnit : EFrameButton::DeletePage, remove);
    DescribeButton(units ? EFrameButton::NextUnit : EFrameButton::NextPage, next);
}

namespace
{

// A page arrow drawn in the blue of the add and remove glyphs. The desktop themes draw their arrows in a
// pale grey that hardly differs from the faded look of a disabled button, so a user could not tell that a
// further page is there.
QIcon DrawnArrow(bool forward)
{
    QIcon icon;
    // Pixmaps at two sizes let the icon stay sharp when a larger size is asked for.
    for (const int side : {16, 32})
    {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // The arrow is drawn on a 16-unit grid. At side 32, u is 2, so the tip at (14, 8) lands at
        // (28, 16).
        const qreal u = side / 16.0;
        QPainterPath arrow;
        // Pointing right; mirrored for the previous page.
        arrow.moveTo(2 * u, 6 * u);
        arrow.lineTo(8 * u, 6 * u);
        arrow.lineTo(8 * u, 2.5 * u);
        arrow.lineTo(14 * u, 8 * u);
        arrow.lineTo(8 * u, 13.5 * u);
        arrow.lineTo(8 * u, 10 * u);
        arrow.lineTo(2 * u, 10 * u);
        arrow.closeSubpath();
        if (!forward)
            painter.setTransform(QTransform(-1, 0, 0, 1, side, 0));
        painter.fillPath(arrow, QColor(0x2F, 0x5E, 0x9E));
        // Painting must end before the pixmap is added to the icon.
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

} // namespace

void TCBaseEditAnswerFrame::SetGlyph(QAbstractButton* button, const char* iconName, const char* fallbackText)
{
    const QString name = QString::fromLatin1(iconName);
    // The two arrow names always get the drawn arrow and never a theme icon.
    if (name == QLatin1String("go-previous") || name == QLatin1String("go-next"))
    {
        button->setIcon(DrawnArrow(name == QLatin1String("go-next")));
        return;
    }
    // The theme is asked for the plain name first and then for its -symbolic variant.
    QIcon icon = QIcon::fromTheme(name, QIcon::fromTheme(name + QStringLiteral("-symbolic")));
    if (icon.isNull())
    {
        // Only the media names have a style fallback; the add and remove glyphs go straight to
        // text.
        static const std::pair<const char*, QStyle::StandardPixmap> kStyleGlyphs[] = {
            {"media-playback-start", QStyle::SP_MediaPlay},
            {"media-playback-pause", QStyle::SP_MediaPause},
            {"media-playback-stop", QStyle::SP_MediaStop},
        };
        for (const auto& [themeName, glyph] : kStyleGlyphs)
            if (name == QLatin1String(themeName))
                icon = button->style()->standardIcon(glyph);
    }
    // Without any icon the button shows the fallback text, such as "+" for Add.
    if (icon.isNull())
        button->setText(QString::fromUtf8(fallbackText));
    else
        button->setIcon(icon);
}

void TCBaseEditAnswerFrame::FocusControl(QWidget* control)
{
    // Controls that are disabled or would stay hidden in their window are skipped, such as those
    // on the calculated frame's hidden page.
    if (control != nullptr && control->isEnabled() && control->isVisibleTo(control->window()))
        control->setFocus(Qt::ShortcutFocusReason);
}

TCGradedSlotsFrame::~TCGradedSlotsFrame() = default;

void TCGradedSlotsFrame::RunCommand(EFrameCommand command, int slot)
{
    // Slots run from 1 to 5, and slot n uses m_GradeSlots[n - 1].
    if (command != EFrameCommand::GradeToggle || slot < 1 || slot > 5)
        return;
    const SGradeSlot& grade = m_GradeSlots[static_cast<std::size_t>(slot - 1)];
    // The combo's index is replaced by what ToggledGradeIndex gives for the current one. The focus
    // then moves to that combo.
    SetGrade(grade.grade, ToggledGradeIndex(grade.grade->currentIndex()));
    FocusControl(grade.grade);
}

// A one-line field that takes only what its key filter lets a user type, however the text comes: typed,
// pasted by keys or by the context menu, dropped, or inserted by a command. What the field refuses changes
// nothing: the field keeps its text, and a drop it refuses is not taken, so the text dragged stays where
// it came from.
#pragma once

#include <QValidator>

#include <functional>

class QLineEdit;

namespace lf::qt
{

// Whether the field's key filter lets a typed character in.
using TypedCharPasses = std::function<bool(char32_t)>;

// Judges each change of the field's text by the characters it puts in: every one must pass the filter.
// A text the program sets (a field loaded with a stored value, which holds no step of the user's to take
// back) is taken as it is, so a stored value the filter would not let in can still be edited around.
class TypedTextValidator final : public QValidator
{
public:
    TypedTextValidator(QLineEdit& field, TypedCharPasses passes);

    State validate(QString& input, int& pos) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Every character of a text passes the filter.
    bool Passes(const QString& text) const;

    QLineEdit& m_Field;
    TypedCharPasses m_Passes;
    QString m_Accepted; // the field's text before the change being judged
};

// Gives the field a validator of the filter, owned by the field.
void TakeOnlyTypedChars(QLineEdit& field, TypedCharPasses passes);

} // namespace lf::qt

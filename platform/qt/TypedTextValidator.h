// A one-line field that takes only what its key filter lets a user type, however the text comes: typed,
// pasted by keys or by the context menu, dropped, or inserted by a command. What the field refuses changes
// nothing: the field keeps its text.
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

private:
    QLineEdit& m_Field;
    TypedCharPasses m_Passes;
    QString m_Accepted; // the field's text before the change being judged
};

// Gives the field a validator of the filter, owned by the field.
void TakeOnlyTypedChars(QLineEdit& field, TypedCharPasses passes);

} // namespace lf::qt

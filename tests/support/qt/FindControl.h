// A control of a window found by its object name, as a script of the user's clicks finds it: the tests
// and the picture walks drive a dialog without its generated form.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace lf::test
{

// A control the window lacks ends the program at once with its name, instead of a crash further on.
template <class T> T* FindControl(const QWidget& window, const char* name)
{
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    if (control == nullptr)
    {
        std::fprintf(stderr, "the window %s has no control %s\n", window.metaObject()->className(), name);
        std::abort();
    }
    return control;
}

} // namespace lf::test

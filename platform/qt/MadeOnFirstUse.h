// A window made the first time it is used, so the start does not build dialogs the user may never open.
// Once made it is kept, so what the user left in it is there again the next time it opens. The maker hands
// the window over with its deleter, so a holder of a window whose class is only declared still compiles.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace lf::qt
{

template <class T> class MadeOnFirstUse
{
public:
    MadeOnFirstUse() = default;
    explicit MadeOnFirstUse(std::function<std::shared_ptr<T>()> make) : m_Make(std::move(make)) {}

    T& operator*() { return Get(); }
    T* operator->() { return &Get(); }

private:
    T& Get()
    {
        if (!m_Made)
            m_Made = m_Make();
        return *m_Made;
    }

    std::function<std::shared_ptr<T>()> m_Make;
    std::shared_ptr<T> m_Made;
};

} // namespace lf::qt

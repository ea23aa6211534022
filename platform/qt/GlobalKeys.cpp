/*
 * Chooses how the Ctrl+Alt+letter keys reach the program and runs the base class's handlers.
 * MakeGlobalKeys tries an installed factory, then X11 grabs, then the portal on a Wayland
 * platform, and otherwise falls back to application shortcuts of a window; each step is tried only
 * when the one before gives null. The fallback shortcuts carry a marker property, so
 * KeySequenceTakenInProgram, which scans the actions and shortcuts of every top-level window, does
 * not count them as program commands.
 */
#include "platform/qt/GlobalKeys.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include <array>

namespace lf::qt
{

namespace
{

// Marks the shortcuts made for global keys, so the check for keys the program uses passes them by.
constexpr const char* kGlobalKeyProperty = "lfGlobalKey";

GlobalKeysFactory& InstalledFactory()
{
    // A function-local static, so the factory exists on first use whatever the order of static
    // initialisation; an empty std::function means none is installed.
    static GlobalKeysFactory factory;
    return factory;
}

// The last resort: shortcuts of the application, which act while any of its windows has the focus.
class ShortcutGlobalKeys final : public GlobalKeys
{
public:
    explicit ShortcutGlobalKeys(QWidget* window) : m_window(window) {}
    ~ShortcutGlobalKeys() override
    {
        // Releasing each slot deletes its shortcut, so none can call Pressed on a destroyed
        // object.
        for (int id = 0; id < static_cast<int>(m_keys.size()); ++id)
            Release(id);
    }

    bool Grab(int id, char letter) override
    {
        // Only ids 0 to 3 fit the four slots; once the window is gone its QPointer is null, and
        // every grab is refused.
        if (id < 0 || id >= static_cast<int>(m_keys.size()) || !m_window)
            return false;
        if (m_keys[id])
            return true;
        auto* shortcut = new QShortcut(CtrlAltKeys(letter), m_window);
        shortcut->setContext(Qt::ApplicationShortcut);
        shortcut->setProperty(kGlobalKeyProperty, true);
        // The shortcut itself is the connection's context, so deleting it in Release also drops
        // the connection.
        QObject::connect(shortcut, &QShortcut::activated, shortcut, [this, id] { Pressed(id); });
        m_keys[id] = shortcut;
        return true;
    }
    void Release(int id) override
    {
        if (id < 0 || id >= static_cast<int>(m_keys.size()))
            return;
        // The QPointer goes null if the window deleted the shortcut first, and deleting null does
        // nothing.
        delete m_keys[id].data();
        m_keys[id] = nullptr;
    }
    bool Holds(int id) const override
    {
        return id >= 0 && id < static_cast<int>(m_keys.size()) && m_keys[id];
    }

private:
    QPointer<QWidget> m_window;
    std::array<QPointer<QShortcut>, 4> m_keys{};
};

} // namespace

GlobalKeys::~GlobalKeys() = default;

std::string GlobalKeys::Description(int id) const
{
    const auto found = m_descriptions.find(id);
    return found == m_descriptions.end() ? std::string() : found->second;
}

void GlobalKeys::Pressed(int id) const
{
    if (m_pressed)
        m_pressed(id);
}

void GlobalKeys::Refused(int id) const
{
    if (m_refused)
        m_refused(id);
}

void SetGlobalKeysFactory(GlobalKeysFactory factory)
{
    InstalledFactory() = std::move(factory);
}

std::unique_ptr<GlobalKeys> MakeShortcutGlobalKeys(QWidget* window)
{
    return std::make_unique<ShortcutGlobalKeys>(window);
}

std::unique_ptr<GlobalKeys> MakeGlobalKeys(QWidget* window,
                                           const std::function<void(const std::string&)>& log)
{
    if (InstalledFactory())
        return InstalledFactory()(window);
    if (std::unique_ptr<GlobalKeys> x11 = MakeX11GlobalKeys())
        return x11;
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland")))
        if (std::unique_ptr<GlobalKeys> portal = MakePortalGlobalKeys())
            return portal;
    if (log)
        log("the keys act only while a window of the program has the focus: the " +
            QGuiApplication::platformName().toStdString() +
            " platform offers neither X11 key grabs nor the desktop portal's global shortcuts");
    return MakeShortcutGlobalKeys(window);
}

bool KeySequenceTakenInProgram(const QKeySequence& keys)
{
    for (QWidget* window : QApplication::topLevelWidgets())
    {
        for (const QAction* action : window->findChildren<QAction*>())
            if (action->shortcuts().contains(keys))
                return true;
        for (const QShortcut* shortcut : window->findChildren<QShortcut*>())
            if (shortcut->isEnabled() && shortcut->key() == keys &&
                !shortcut->property(kGlobalKeyProperty).toBool())
                return true;
    }
    return false;
}

QKeySequence CtrlAltKeys(char letter)
{
    // The letter should be upper case: Qt's key codes for letters are their upper-case ASCII
    // codes, e.g. 'D' is Qt::Key_D.
    return QKeySequence(Qt::CTRL | Qt::ALT | static_cast<Qt::Key>(letter));
}

} // namespace lf::qt

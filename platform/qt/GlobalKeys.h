// Keys that reach the program whichever window has the focus: Ctrl+Alt+letter keys taken from the window
// system (X11 key grabs on the root window; the desktop portal's global shortcuts on Wayland), or, where
// neither is there, shortcuts of the application that act only while one of its windows has the focus.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

class QKeySequence;
class QWidget;

namespace lf::qt
{

class GlobalKeys
{
public:
    virtual ~GlobalKeys();

    // Takes Ctrl+Alt+letter (an upper-case ASCII letter) as key id; false when it cannot be had, for
    // example because another program holds it. Taking a key the object holds already succeeds.
    virtual bool Grab(int id, char letter) = 0;
    // Gives key id back; nothing happens for a key not held.
    virtual void Release(int id) = 0;
    // Whether key id is held now.
    virtual bool Holds(int id) const = 0;

    // What key id is for, where the desktop lists the keys it hands out (the portal); set before Grab.
    void SetDescription(int id, std::string description) { m_descriptions[id] = std::move(description); }
    std::string Description(int id) const;

    // Called with the key's id when a held key is pressed, from the event loop (never inside Grab).
    void SetPressedHandler(std::function<void(int)> pressed) { m_pressed = std::move(pressed); }
    // Called with the key's id when a key that Grab reported as taken is refused later: a desktop that
    // answers asynchronously (the portal) turns a key down only after the request went out.
    void SetRefusedHandler(std::function<void(int)> refused) { m_refused = std::move(refused); }

protected:
    void Pressed(int id) const;
    void Refused(int id) const;

private:
    std::function<void(int)> m_pressed;
    std::function<void(int)> m_refused;
    std::map<int, std::string> m_descriptions;
};

// The keys of the window system in force for window: X11 grabs on an X server; on Wayland the portal's
// global shortcuts when the desktop offers them; otherwise application shortcuts of window, and log gets
// one line saying the keys act only while a program window has the focus. A test may install a factory
// in place of this choice (SetGlobalKeysFactory).
std::unique_ptr<GlobalKeys> MakeGlobalKeys(QWidget* window,
                                           const std::function<void(const std::string&)>& log);

using GlobalKeysFactory = std::function<std::unique_ptr<GlobalKeys>(QWidget* window)>;
// Installs the factory MakeGlobalKeys answers with; an empty one goes back to the window system's keys.
void SetGlobalKeysFactory(GlobalKeysFactory factory);

// The back-ends one by one. Each answers null where it cannot work: no X server; no portal with global
// shortcuts on the session bus (or on the bus at busAddress, when one is given).
std::unique_ptr<GlobalKeys> MakeX11GlobalKeys();
std::unique_ptr<GlobalKeys> MakePortalGlobalKeys(const std::string& busAddress = {});
std::unique_ptr<GlobalKeys> MakeShortcutGlobalKeys(QWidget* window);

// Whether a command of the program (an action or a shortcut of any top-level window, other than the ones
// made for global keys) answers keys already.
bool KeySequenceTakenInProgram(const QKeySequence& keys);

// Ctrl+Alt+letter as a key sequence.
QKeySequence CtrlAltKeys(char letter);

} // namespace lf::qt

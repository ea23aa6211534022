// Global keys on an X server: each key is grabbed on the root window through the connection Qt already
// has, so its presses come through Qt's own event stream whichever client has the focus. A grab is
// made once for every combination of the lock modifiers (Caps Lock, Num Lock), since the server matches
// the modifier state exactly and the keys must work with either lock on.
#include "platform/qt/GlobalKeys.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace lf::qt
{

namespace
{

constexpr xcb_keysym_t kNumLockSym = 0xff7f;
constexpr xcb_keysym_t kAltLSym = 0xffe9;

template <class T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> XcbReply<T> Reply(T* reply)
{
    return XcbReply<T>(reply, &std::free);
}

// The keycodes that give keysym in the server's keyboard map.
std::vector<xcb_keycode_t> KeycodesOf(xcb_key_symbols_t* symbols, xcb_keysym_t keysym)
{
    std::vector<xcb_keycode_t> codes;
    xcb_keycode_t* list = xcb_key_symbols_get_keycode(symbols, keysym);
    for (const xcb_keycode_t* code = list; code && *code != XCB_NO_SYMBOL; ++code)
        codes.push_back(*code);
    std::free(list);
    return codes;
}

// The modifier bit that a key with keysym sets, from the server's modifier map; 0 when no modifier has it.
std::uint16_t ModifierOf(xcb_connection_t* connection, xcb_key_symbols_t* symbols, xcb_keysym_t keysym)
{
    const std::vector<xcb_keycode_t> wanted = KeycodesOf(symbols, keysym);
    const auto map =
        Reply(xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!map || wanted.empty())
        return 0;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map.get());
    const int perModifier = map->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int i = 0; i < perModifier; ++i)
            for (const xcb_keycode_t code : wanted)
                if (code != 0 && codes[modifier * perModifier + i] == code)
                    return static_cast<std::uint16_t>(1U << modifier);
    return 0;
}

class X11GlobalKeys final : public GlobalKeys, public QAbstractNativeEventFilter
{
public:
    X11GlobalKeys(xcb_connection_t* connection, xcb_window_t root)
        : m_connection(connection), m_root(root), m_symbols(xcb_key_symbols_alloc(connection))
    {
        const std::uint16_t alt = ModifierOf(connection, m_symbols, kAltLSym);
        m_modifiers = static_cast<std::uint16_t>(XCB_MOD_MASK_CONTROL |
                                                 (alt ? alt : static_cast<std::uint16_t>(XCB_MOD_MASK_1)));
        m_numLock = ModifierOf(connection, m_symbols, kNumLockSym);
        m_lockCombinations = {0, XCB_MOD_MASK_LOCK};
        if (m_numLock)
        {
            m_lockCombinations.push_back(m_numLock);
            m_lockCombinations.push_back(static_cast<std::uint16_t>(m_numLock | XCB_MOD_MASK_LOCK));
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~X11GlobalKeys() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        for (int id = 0; id < static_cast<int>(m_held.size()); ++id)
            Release(id);
        xcb_key_symbols_free(m_symbols);
    }

    bool Grab(int id, char letter) override
    {
        if (id < 0 || id >= static_cast<int>(m_held.size()))
            return false;
        if (!m_held[id].empty())
            return true;
        // Latin letters have their lower-case ASCII code as keysym.
        const auto keysym =
            static_cast<xcb_keysym_t>(letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter);
        std::vector<SGrab> grabs;
        std::vector<xcb_void_cookie_t> cookies;
        for (const xcb_keycode_t code : KeycodesOf(m_symbols, keysym))
            for (const std::uint16_t locks : m_lockCombinations)
            {
                const auto modifiers = static_cast<std::uint16_t>(m_modifiers | locks);
                grabs.push_back({code, modifiers});
                cookies.push_back(xcb_grab_key_checked(m_connection, 0, m_root, modifiers, code,
                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            }
        // Every grab is checked on its own (BadAccess: another client holds that combination); a key
        // refused in any combination is given up whole, so it never works with one lock and not another.
        bool refused = grabs.empty();
        std::vector<SGrab> made;
        for (std::size_t i = 0; i < cookies.size(); ++i)
        {
            if (const auto error = Reply(xcb_request_check(m_connection, cookies[i])))
                refused = true;
            else
                made.push_back(grabs[i]);
        }
        if (refused)
        {
            Ungrab(made);
            return false;
        }
        m_held[id] = std::move(made);
        return true;
    }

    void Release(int id) override
    {
        if (id < 0 || id >= static_cast<int>(m_held.size()))
            return;
        Ungrab(m_held[id]);
        m_held[id].clear();
    }

    bool Holds(int id) const override
    {
        return id >= 0 && id < static_cast<int>(m_held.size()) && !m_held[id].empty();
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
        // The lock modifiers and the keyboard group (bits above the eight modifiers) do not matter.
        const auto state = static_cast<std::uint16_t>(press->state & 0xff & ~(XCB_MOD_MASK_LOCK | m_numLock));
        if (state != m_modifiers)
            return false;
        for (int id = 0; id < static_cast<int>(m_held.size()); ++id)
            for (const SGrab& grab : m_held[id])
                if (grab.code == press->detail)
                {
                    // The capture may show a modal window: it runs after this event is done with.
                    QMetaObject::invokeMethod(
                        &m_context, [this, id] { Pressed(id); }, Qt::QueuedConnection);
                    return true;
                }
        return false;
    }

private:
    struct SGrab
    {
        xcb_keycode_t code;
        std::uint16_t modifiers;
    };

    void Ungrab(const std::vector<SGrab>& grabs)
    {
        for (const SGrab& grab : grabs)
            xcb_ungrab_key(m_connection, grab.code, m_root, grab.modifiers);
        if (!grabs.empty())
            xcb_flush(m_connection);
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    xcb_key_symbols_t* m_symbols;
    std::uint16_t m_modifiers = 0;
    std::uint16_t m_numLock = 0;
    std::vector<std::uint16_t> m_lockCombinations;
    std::array<std::vector<SGrab>, 4> m_held;
    // Queued presses are delivered through this object, so none arrives after the keys are gone.
    QObject m_context;
};

} // namespace

std::unique_ptr<GlobalKeys> MakeX11GlobalKeys()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (screens.rem == 0)
        return nullptr;
    return std::make_unique<X11GlobalKeys>(connection, screens.data->root);
}

} // namespace lf::qt

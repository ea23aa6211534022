/*
 * Takes pictures of the screen through QScreen and, on X11 only, finds the active window by asking
 * the X server directly over xcb. GrabScreenRect grabs from the screen under the rectangle's
 * centre, in that screen's own coordinates, and scales the result back to the rectangle's size.
 * ForegroundWindow gets the xcb connection through Qt's X11 interface, reads _NET_ACTIVE_WINDOW on
 * the first root window, then asks for that window's size, its origin on the root and the frame
 * around it. Each X reply is held by a unique_ptr that frees it on every return path.
 */
#include "platform/qt/ScreenCapture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace lf::qt
{

namespace
{

// The X server's answer to a request, freed with the reply.
template <class T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> XcbReply<T> Reply(T* reply)
{
    return XcbReply<T>(reply, &std::free);
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    // An only_if_exists of 1 makes the server create no atom, so an unknown name yields
    // XCB_ATOM_NONE, which CardinalProperty turns into an empty result.
    const auto reply = Reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit values of a window property; empty when the property is missing or of another form.
std::vector<std::uint32_t> CardinalProperty(xcb_connection_t* connection, xcb_window_t window,
                                            xcb_atom_t name, xcb_atom_t type, std::uint32_t count)
{
    if (name == XCB_ATOM_NONE)
        return {};
    const auto reply = Reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, count), nullptr));
    // Only a reply of 32-bit values of the asked type can be read as uint32_t below.
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes give 4 values.
    const int length = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<std::uint32_t>(values, values + length);
}

std::optional<SForegroundWindow> X11ActiveWindow(xcb_connection_t* connection, xcb_window_t root)
{
    const std::vector<std::uint32_t> active =
        CardinalProperty(connection, root, InternAtom(connection, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 1);
    if (active.empty() || active[0] == XCB_WINDOW_NONE)
        return std::nullopt;
    const xcb_window_t window = active[0];
    const auto geometry =
        Reply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    // Geometry x and y are relative to the parent, often a manager's frame, so the client's place
    // on the screen comes from translating its (0, 0) to the root.
    const auto origin = Reply(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
    if (!geometry || !origin)
        return std::nullopt;
    SForegroundWindow front;
    front.client = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    // The frame the window manager draws around it: left, right, top, bottom.
    const std::vector<std::uint32_t> extents = CardinalProperty(
        connection, window, InternAtom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
    // Example: a client at (100, 50), 800 by 600, with extents 2, 2, 24, 2 gets a frame at (98,
    // 26), 804 by 626.
    front.frame = extents.size() == 4
                      ? front.client.adjusted(-static_cast<int>(extents[0]), -static_cast<int>(extents[2]),
                                              static_cast<int>(extents[1]), static_cast<int>(extents[3]))
                      : front.client;
    return front;
}

} // namespace

QRect DesktopRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}

QImage GrabScreenRect(const QRect& rect)
{
    if (rect.isEmpty())
        return {};
    // A rectangle spanning two screens is grabbed from the one holding its centre.
    QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // grabWindow on window 0 takes coordinates relative to the screen's own geometry.
    const QRect local = rect.translated(-screen->geometry().topLeft());
    QImage image = screen->grabWindow(0, local.x(), local.y(), local.width(), local.height()).toImage();
    if (image.isNull())
        return {};
    // Pixels as the screen has them, one to a point of the rectangle.
    if (image.size() != rect.size())
        image = image.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // On a screen of ratio 2, a 100 by 50 rectangle grabs 200 by 100 pixels, scaled above to 100
    // by 50; the ratio then goes back to 1 so the image measures in plain pixels.
    image.setDevicePixelRatio(1.0);
    return image.convertToFormat(QImage::Format_RGB32);
}

std::optional<SForegroundWindow> ForegroundWindow()
{
    // Outside X11, and before a QGuiApplication exists, there is no interface and so no window in
    // front.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    // rem counts the screens of the setup; only the first root window is asked.
    if (screens.rem == 0)
        return std::nullopt;
    return X11ActiveWindow(connection, screens.data->root);
}

} // namespace lf::qt

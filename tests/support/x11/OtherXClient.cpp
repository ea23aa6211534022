// Another program on the X server, for the tests of keys that work from any program: it opens one
// window of the given size and place, filled with one colour, gives it the keyboard focus and names it
// the window in front (_NET_ACTIVE_WINDOW, as a window manager would), prints the window's id and keeps
// it open until its standard input closes.
//
//     lf_other_x_client X Y WIDTH HEIGHT RGB
#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
    {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT RGB\n", argv[0]);
        return 2;
    }
    const auto x = static_cast<std::int16_t>(std::atoi(argv[1]));
    const auto y = static_cast<std::int16_t>(std::atoi(argv[2]));
    const auto width = static_cast<std::uint16_t>(std::atoi(argv[3]));
    const auto height = static_cast<std::uint16_t>(std::atoi(argv[4]));
    const auto rgb = static_cast<std::uint32_t>(std::strtoul(argv[5], nullptr, 16));

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
    {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    // A 24-bit TrueColor screen takes the colour as the pixel; no window manager moves the window.
    const std::uint32_t values[] = {rgb, 1, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, x, y, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    // Wait until the window is on the screen.
    for (bool mapped = false; !mapped;)
    {
        xcb_generic_event_t* event = xcb_wait_for_event(connection);
        if (!event)
            return 1;
        mapped =
            (event->response_type & 0x7f) == XCB_MAP_NOTIFY || (event->response_type & 0x7f) == XCB_EXPOSE;
        std::free(event);
    }
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screen->root,
                        Atom(connection, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, 1, &window);
    xcb_clear_area(connection, 0, window, 0, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::printf("%u\n", window);
    std::fflush(stdout);

    // Stay until the test closes our input; repaint what is exposed meanwhile.
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {xcb_get_file_descriptor(connection), POLLIN, 0}};
    for (;;)
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            std::free(event);
        if (poll(watched, 2, 1000) < 0)
            break;
        if (watched[0].revents != 0)
        {
            char buffer[64];
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                break;
        }
        if (xcb_connection_has_error(connection))
            break;
    }
    xcb_disconnect(connection);
    return 0;
}

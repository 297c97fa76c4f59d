// A module for the headless weston of the Wayland tests: a seat with a pointer and a keyboard
// that the test drives, and a look at what the compositor holds. It listens on the socket named
// by VARMINTIX_PROBE_SOCKET and answers each line with one line:
//   move X Y          the pointer to that place of the output          -> ok
//   press | release   the left button                                  -> ok
//   keys K...         presses the evdev key codes in turn, releases them in reverse -> ok
//   cursor            the pointer's picture: "cursor W H HX HY BW BH INKED" (surface size,
//                     hot spot, buffer size, pixels not fully clear) or "cursor none"
//   windows           "window TITLE|X Y W H MAX FULL;" for every toplevel on the output
//   picture FILE TITLE the pixels of that toplevel's surface written to FILE (RGBA, row after
//                     row) -> "picture W H", the size of its buffer, or "picture none"
extern "C" {
#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
}

#include <linux/input-event-codes.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

// Exported by libweston 10 for its backends, declared only in a header it does not install.
extern "C" {
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* compositor,
                      const char* name);
int weston_seat_init_pointer(struct weston_seat* seat);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void notify_motion_absolute(struct weston_seat* seat, const struct timespec* time, double x,
                            double y);
void notify_button(struct weston_seat* seat, const struct timespec* time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat* seat);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update);
}

namespace {

struct Client {
    int fd;
    wl_event_source* source = nullptr;
    std::string pending;
};

// Weston loads a module once and calls it on its one thread; this is that module's state.
struct Probe {
    weston_compositor* compositor = nullptr;
    weston_seat seat{};
};
Probe probe;

timespec Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

std::string Cursor() {
    weston_pointer* pointer = weston_seat_get_pointer(&probe.seat);
    if (!pointer || !pointer->sprite || pointer->sprite->surface->width <= 0)
        return "cursor none";
    weston_surface* sprite = pointer->sprite->surface;
    int width = 0, height = 0;
    weston_surface_get_content_size(sprite, &width, &height);
    std::string pixels(size_t(width) * size_t(height) * 4, '\0');
    int inked = -1;
    if (width > 0 && weston_surface_copy_content(sprite, pixels.data(), pixels.size(), 0, 0, width,
                                                 height) == 0) {
        inked = 0;
        for (size_t alpha = 3; alpha < pixels.size(); alpha += 4)
            inked += pixels[alpha] != 0;
    }
    std::ostringstream out;
    out << "cursor " << sprite->width << ' ' << sprite->height << ' ' << pointer->hotspot_x << ' '
        << pointer->hotspot_y << ' ' << width << ' ' << height << ' ' << inked;
    return out.str();
}

std::string Windows() {
    std::ostringstream out;
    weston_view* view;
    wl_list_for_each(view, &probe.compositor->view_list, link) {
        if (!weston_surface_is_desktop_surface(view->surface))
            continue;
        weston_desktop_surface* surface = weston_surface_get_desktop_surface(view->surface);
        const weston_geometry frame = weston_desktop_surface_get_geometry(surface);
        const char* title = weston_desktop_surface_get_title(surface);
        out << "window " << (title ? title : "") << '|' << int(view->geometry.x) + frame.x << ' '
            << int(view->geometry.y) + frame.y << ' ' << frame.width << ' ' << frame.height << ' '
            << weston_desktop_surface_get_maximized(surface) << ' '
            << weston_desktop_surface_get_fullscreen(surface) << ';';
    }
    return out.str();
}

weston_surface* ToplevelTitled(const std::string& title) {
    weston_view* view;
    wl_list_for_each(view, &probe.compositor->view_list, link) {
        if (!weston_surface_is_desktop_surface(view->surface))
            continue;
        const char* named =
            weston_desktop_surface_get_title(weston_surface_get_desktop_surface(view->surface));
        if (named && title == named)
            return view->surface;
    }
    return nullptr;
}

std::string Picture(const std::string& file, const std::string& title) {
    weston_surface* surface = ToplevelTitled(title);
    int width = 0, height = 0;
    if (surface)
        weston_surface_get_content_size(surface, &width, &height);
    if (width <= 0 || height <= 0)
        return "picture none";
    std::string pixels(size_t(width) * size_t(height) * 4, '\0');
    if (weston_surface_copy_content(surface, pixels.data(), pixels.size(), 0, 0, width, height) !=
        0)
        return "picture none";
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return "picture none";
    const bool written = std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
    if (std::fclose(out) != 0 || !written)
        return "picture none";
    return "picture " + std::to_string(width) + ' ' + std::to_string(height);
}

std::string Answer(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    const timespec now = Now();
    if (command == "move") {
        double x = 0, y = 0;
        in >> x >> y;
        notify_motion_absolute(&probe.seat, &now, x, y);
        notify_pointer_frame(&probe.seat);
        return "ok";
    }
    if (command == "press" || command == "release") {
        notify_button(&probe.seat, &now, BTN_LEFT,
                      command == "press" ? WL_POINTER_BUTTON_STATE_PRESSED
                                         : WL_POINTER_BUTTON_STATE_RELEASED);
        notify_pointer_frame(&probe.seat);
        return "ok";
    }
    if (command == "keys") {
        std::vector<uint32_t> keys;
        for (uint32_t key = 0; in >> key;)
            keys.push_back(key);
        for (const uint32_t key : keys)
            notify_key(&probe.seat, &now, key, WL_KEYBOARD_KEY_STATE_PRESSED,
                       STATE_UPDATE_AUTOMATIC);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            notify_key(&probe.seat, &now, *key, WL_KEYBOARD_KEY_STATE_RELEASED,
                       STATE_UPDATE_AUTOMATIC);
        return "ok";
    }
    if (command == "cursor")
        return Cursor();
    if (command == "windows")
        return Windows();
    if (command == "picture") {
        std::string file, title;
        in >> file;
        std::getline(in >> std::ws, title);
        return Picture(file, title);
    }
    return "error: unknown command " + command;
}

int Readable(int fd, uint32_t mask, void* data) {
    auto* client = static_cast<Client*>(data);
    char chunk[512];
    const ssize_t got = (mask & WL_EVENT_READABLE) ? read(fd, chunk, sizeof chunk) : 0;
    if (got <= 0) {
        wl_event_source_remove(client->source);
        close(fd);
        delete client;
        return 0;
    }
    client->pending.append(chunk, size_t(got));
    for (size_t end; (end = client->pending.find('\n')) != std::string::npos;) {
        const std::string reply = Answer(client->pending.substr(0, end)) + '\n';
        client->pending.erase(0, end + 1);
        if (write(fd, reply.data(), reply.size()) != ssize_t(reply.size()))
            weston_log("varmintix probe: a reply was cut short\n");
    }
    return 0;
}

int Connecting(int listener, uint32_t, void*) {
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return 0;
    auto* client = new Client{fd, nullptr, {}};
    client->source = wl_event_loop_add_fd(wl_display_get_event_loop(probe.compositor->wl_display),
                                          fd, WL_EVENT_READABLE, Readable, client);
    return 0;
}

} // namespace

extern "C" WL_EXPORT int wet_module_init(weston_compositor* compositor, int*, char**) {
    const char* path = std::getenv("VARMINTIX_PROBE_SOCKET");
    sockaddr_un address{};
    if (!path || std::strlen(path) >= sizeof address.sun_path) {
        weston_log("varmintix probe: VARMINTIX_PROBE_SOCKET names no usable socket\n");
        return -1;
    }
    probe.compositor = compositor;
    weston_seat_init(&probe.seat, compositor, "varmintix-probe");
    weston_seat_init_pointer(&probe.seat);
    weston_seat_init_keyboard(&probe.seat, nullptr);

    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path);
    if (listener < 0 ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 4) != 0) {
        weston_log("varmintix probe: cannot listen on %s\n", path);
        return -1;
    }
    wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), listener,
                         WL_EVENT_READABLE, Connecting, nullptr);
    weston_log("varmintix probe: listening on %s\n", path);
    return 0;
}

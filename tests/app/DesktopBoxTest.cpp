// The program on a real X server (Xvfb, with the packages scripts/install-deps installs): a
// start-up that fails for want of image.tga puts its box on the screen as a window, showing
// the texture box's text in Japanese, rather than writing it to standard error; Return closes
// it and the program ends with exit code 0.

#include <locale.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "MessageBoxLog.h"
#include "TemporaryDirectory.h"

// Last: Xlib defines macros (None, Bool, Status) that other headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

using win32test::ChildProcess;
using win32test::ChildResult;

constexpr int kTimeoutSeconds = 120;
constexpr const char kXvfb[] = "/usr/bin/Xvfb";

// The box of Game::Initialize when image.tga cannot be read, and the default caption.
constexpr const char kTextureText[] = "テクスチャがロードできませんでした.";
constexpr const char kDefaultCaption[] = "Error";

// The X core font SDL's X11 message box asks for, in the locale of the environment.
constexpr const char kBoxFontPattern[] = "-*-*-medium-r-normal--*-120-*-*-*-*-*-*";
constexpr const char kLocale[] = "C.UTF-8";

std::string Describe(const ChildResult& r) {
    return "exited=" + std::to_string(r.exited) + " code=" + std::to_string(r.exitCode) +
           " signal=" + std::to_string(r.signal) + " timedOut=" + std::to_string(r.timedOut) +
           "\nstdout:\n" + r.out + "\nstderr:\n" + r.err;
}

// A window that goes away while it is looked at is not an error of the test.
int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

// An Xvfb of the test's own on the first free display, and a connection to it.
class XServer {
public:
    ~XServer() {
        if (m_display) XCloseDisplay(m_display);
        if (m_server.Running()) {
            m_server.Signal(SIGTERM);
            m_server.Finish(kTimeoutSeconds);
        }
    }

    bool Start() {
        // -displayfd: the server picks a free display and writes its number once it listens.
        if (!m_server.Start(
                {kXvfb, "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}))
            return false;
        if (!m_server.WaitForOutput("\n", kTimeoutSeconds)) return false;
        m_name = ":" + m_server.out().substr(0, m_server.out().find('\n'));
        XSetErrorHandler(IgnoreXErrors);
        m_display = XOpenDisplay(m_name.c_str());
        return m_display != nullptr;
    }

    const std::string& name() const { return m_name; }
    Display* display() const { return m_display; }
    const std::string& log() const { return m_server.err(); }

private:
    ChildProcess m_server;
    std::string m_name;
    Display* m_display = nullptr;
};

std::string WindowName(Display* display, Window window) {
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &value) == Success &&
        value != nullptr) {
        name.assign(reinterpret_cast<const char*>(value), count);
    }
    if (value) XFree(value);
    return name;
}

// The top-level windows on the screen (mapped) with that name.
std::vector<Window> MappedWindowsNamed(Display* display, const std::string& name) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> found;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && WindowName(display, children[i]) == name)
            found.push_back(children[i]);
    }
    if (children) XFree(children);
    return found;
}

// Which pixels of a drawable differ from the one at its top left corner (the background).
struct InkMask {
    int width = 0, height = 0;
    std::vector<bool> ink;
    bool at(int x, int y) const { return ink[static_cast<size_t>(y) * width + x]; }
};

std::optional<InkMask> ReadInk(Display* display, Drawable drawable, int width, int height) {
    XImage* image = XGetImage(display, drawable, 0, 0, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    InkMask mask{width, height, std::vector<bool>(static_cast<size_t>(width) * height)};
    const unsigned long background = XGetPixel(image, 0, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask.ink[static_cast<size_t>(y) * width + x] = XGetPixel(image, x, y) != background;
    XDestroyImage(image);
    return mask;
}

// The smallest part of the mask that holds all its ink.
InkMask CropToInk(const InkMask& mask) {
    int left = mask.width, top = mask.height, right = -1, bottom = -1;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.at(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    InkMask cropped;
    if (right < 0) return cropped;
    cropped.width = right - left + 1;
    cropped.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) cropped.ink.push_back(mask.at(x, y));
    return cropped;
}

bool ContainsAt(const InkMask& haystack, const InkMask& needle, int left, int top) {
    for (int y = 0; y < needle.height; ++y)
        for (int x = 0; x < needle.width; ++x)
            if (haystack.at(left + x, top + y) != needle.at(x, y)) return false;
    return true;
}

bool Contains(const InkMask& haystack, const InkMask& needle) {
    if (needle.width == 0 || needle.width > haystack.width || needle.height > haystack.height)
        return false;
    for (int top = 0; top + needle.height <= haystack.height; ++top)
        for (int left = 0; left + needle.width <= haystack.width; ++left)
            if (ContainsAt(haystack, needle, left, top)) return true;
    return false;
}

// The text as the box draws it: the same core fonts of the same server, in the same locale.
// Also says which character sets the fonts lack; Japanese needs JIS X 0208.
struct RenderedText {
    InkMask ink;
    std::string missingCharsets;
};

RenderedText RenderText(Display* display, const std::string& text) {
    RenderedText rendered;
    const std::string previous = setlocale(LC_ALL, nullptr);
    if (setlocale(LC_ALL, kLocale) == nullptr || !XSupportsLocale()) {
        setlocale(LC_ALL, previous.c_str());
        rendered.missingCharsets = std::string("the locale ") + kLocale;
        return rendered;
    }
    char** missing = nullptr;
    int missingCount = 0;
    char* defaultText = nullptr;
    XFontSet fonts =
        XCreateFontSet(display, kBoxFontPattern, &missing, &missingCount, &defaultText);
    for (int i = 0; i < missingCount; ++i)
        rendered.missingCharsets += std::string(missing[i]) + " ";
    if (missing) XFreeStringList(missing);
    if (fonts != nullptr) {
        XRectangle inkBox{}, logical{};
        const int length = static_cast<int>(text.size());
        Xutf8TextExtents(fonts, text.c_str(), length, &inkBox, &logical);
        const int width = logical.width + 8, height = logical.height + 8;
        const Window root = DefaultRootWindow(display);
        const Pixmap pixmap = XCreatePixmap(display, root, width, height,
                                            DefaultDepth(display, DefaultScreen(display)));
        GC gc = XCreateGC(display, pixmap, 0, nullptr);
        XSetForeground(display, gc, BlackPixel(display, DefaultScreen(display)));
        XFillRectangle(display, pixmap, gc, 0, 0, width, height);
        XSetForeground(display, gc, WhitePixel(display, DefaultScreen(display)));
        Xutf8DrawString(display, pixmap, fonts, gc, 4 - logical.x, 4 - logical.y, text.c_str(),
                        length);
        if (auto mask = ReadInk(display, pixmap, width, height)) rendered.ink = CropToInk(*mask);
        XFreeGC(display, gc);
        XFreePixmap(display, pixmap);
        XFreeFontSet(display, fonts);
    }
    setlocale(LC_ALL, previous.c_str());
    return rendered;
}

void PressAndReleaseReturn(Display* display, Window window) {
    XKeyEvent key{};
    key.display = display;
    key.window = window;
    key.root = DefaultRootWindow(display);
    key.same_screen = True;
    key.keycode = XKeysymToKeycode(display, XK_Return);
    key.type = KeyPress;
    XSendEvent(display, window, True, KeyPressMask, reinterpret_cast<XEvent*>(&key));
    key.type = KeyRelease;
    XSendEvent(display, window, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
    XFlush(display);
}

TEST(DesktopBoxTest, WithoutImageTgaTheTextureBoxIsAWindowThatReturnCloses) {
    if (access(kXvfb, X_OK) != 0) GTEST_SKIP() << kXvfb << " is not installed";
    XServer server;
    ASSERT_TRUE(server.Start()) << "Xvfb did not start:\n" << server.log();
    Display* display = server.display();

    const RenderedText expected = RenderText(display, kTextureText);
    ASSERT_GT(expected.ink.width, 0) << "no X core font for the box";
    ASSERT_EQ(expected.missingCharsets.find("JISX0208"), std::string::npos)
        << "the X core fonts lack Japanese (xfonts-base): " << expected.missingCharsets;

    win32test::TemporaryDirectory workingDirectory;  // no image.tga in it
    ASSERT_FALSE(workingDirectory.path().empty());
    ChildProcess program;
    ASSERT_TRUE(program.Start({DF_TEST_DFDEMO},
                              {{"DISPLAY", server.name()},
                               {"WAYLAND_DISPLAY", std::nullopt},
                               {"SDL_VIDEODRIVER", std::nullopt},
                               {"DFDEMO_MODULE_DIR", DF_TEST_BIN_DIR},
                               // The box draws its text in the locale's character set, as a
                               // desktop session's UTF-8 locale has it.
                               {"LC_ALL", kLocale},
                               {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}},
                              workingDirectory.path()));

    // The box: a window with the default caption that comes to show the texture text.
    std::optional<Window> box;
    bool showsText = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds);
    while (!showsText && program.Running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (Window window : MappedWindowsNamed(display, kDefaultCaption)) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display, window, &attributes)) continue;
            box = window;
            const auto ink = ReadInk(display, window, attributes.width, attributes.height);
            showsText = ink && Contains(*ink, expected.ink);
        }
    }
    if (!showsText) {
        const ChildResult result = program.Finish(1);
        FAIL() << (box ? "the box does not show the texture text" : "no box window appeared")
               << "\n"
               << Describe(result);
    }

    PressAndReleaseReturn(display, *box);
    const ChildResult result = program.Finish(kTimeoutSeconds);
    ASSERT_TRUE(result.exited) << Describe(result);
    EXPECT_EQ(result.exitCode, 0) << Describe(result);
    // Shown on the screen, so not written to standard error.
    EXPECT_TRUE(win32test::ParseMessageBoxes(result.err).empty()) << result.err;
}

}  // namespace

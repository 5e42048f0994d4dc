#include "Support/FakePointer.h"

#include <dlfcn.h>

namespace ferun::test {

FakePointer::FakePointer(const std::string& displayName)
{
    xlib = dlopen("libX11.so.6", RTLD_NOW);
    xtest = dlopen("libXtst.so.6", RTLD_NOW);
    if (xlib == nullptr || xtest == nullptr) {
        return;
    }
    auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(xlib, "XOpenDisplay"));
    closeDisplay = reinterpret_cast<CloseDisplay>(dlsym(xlib, "XCloseDisplay"));
    flush = reinterpret_cast<Flush>(dlsym(xlib, "XFlush"));
    fakeMotion = reinterpret_cast<FakeMotion>(dlsym(xtest, "XTestFakeMotionEvent"));
    fakeButton = reinterpret_cast<FakeButton>(dlsym(xtest, "XTestFakeButtonEvent"));
    if (openDisplay != nullptr && closeDisplay != nullptr && flush != nullptr) {
        display = openDisplay(displayName.c_str());
    }
}

FakePointer::~FakePointer()
{
    if (display != nullptr) {
        closeDisplay(display);
    }
    if (xtest != nullptr) {
        dlclose(xtest);
    }
    if (xlib != nullptr) {
        dlclose(xlib);
    }
}

bool FakePointer::isReady() const { return display != nullptr && fakeMotion != nullptr && fakeButton != nullptr; }

void FakePointer::moveTo(int x, int y)
{
    // Screen -1: the screen the pointer is on.
    fakeMotion(display, -1, x, y, 0);
    flush(display);
}

void FakePointer::press(unsigned int button)
{
    fakeButton(display, button, 1, 0);
    flush(display);
}

void FakePointer::release(unsigned int button)
{
    fakeButton(display, button, 0, 0);
    flush(display);
}

} // namespace ferun::test

#pragma once

#include <string>

namespace ferun::test {

// The pointer of an X server moved and its buttons pressed through the server's test extension,
// as a player's mouse would: the server sends the events to whichever window lies under the
// pointer. The X libraries are opened at run time, so their headers' macros (None, Bool, Status)
// stay out of the tests that use it.
class FakePointer {
public:
    explicit FakePointer(const std::string& displayName);
    FakePointer(const FakePointer&) = delete;
    FakePointer& operator=(const FakePointer&) = delete;
    ~FakePointer();

    // False when the display or the test extension could not be opened.
    bool isReady() const;

    // Screen coordinates; buttons as X numbers them (1 left, 2 middle, 3 right).
    void moveTo(int x, int y);
    void press(unsigned int button);
    void release(unsigned int button);

private:
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using Flush = int (*)(void*);
    using FakeMotion = int (*)(void*, int, int, int, unsigned long);
    using FakeButton = int (*)(void*, unsigned int, int, unsigned long);

    void* xlib = nullptr;
    void* xtest = nullptr;
    void* display = nullptr;
    CloseDisplay closeDisplay = nullptr;
    Flush flush = nullptr;
    FakeMotion fakeMotion = nullptr;
    FakeButton fakeButton = nullptr;
};

} // namespace ferun::test

#pragma once

namespace ferun::core {

// One anonymous pipe: the read end (input handle) and the write end (output handle).
// Both ends are close-on-exec: a child gets an end only as one of its standard streams,
// so a pipe never leaks into a program started at the same time by another thread.
class Pipe {
public:
    Pipe();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe();

    // -1 once that end is closed.
    int getInputHandle() const { return inputHandle; }
    int getOutputHandle() const { return outputHandle; }

    // Whether a started program keeps that end open (clears or sets close-on-exec).
    void setInheritInputHandle(bool inherit);
    void setInheritOutputHandle(bool inherit);

    void closeInputHandle();
    void closeOutputHandle();

private:
    static void setInherit(int handle, bool inherit);

    int inputHandle = -1;
    int outputHandle = -1;
};

} // namespace ferun::core

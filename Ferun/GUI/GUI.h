#pragma once

#include <atomic>

namespace ferun::gui {

// The GUI root: runs the main loop on the calling thread, frame by frame, until its quit
// flag is set.
class GUI {
public:
    GUI();
    GUI(const GUI&) = delete;
    GUI& operator=(const GUI&) = delete;
    virtual ~GUI();

    void run();
    // May be called from any thread.
    void setQuit(bool quit) { this->quit = quit; }
    bool isQuit() const { return quit || signalled.load(); }

    // Frames per second the loop waits for; 0 runs frames back to back.
    void setTickRate(double framesPerSecond) { tickRate = framesPerSecond; }
    unsigned long long getFrameCount() const { return frameCount; }

    // SIGINT and SIGTERM end the main loop through the normal shut-down.
    static void installQuitSignals();
    static void resetQuitSignal() { signalled = false; }
    // Whether SIGINT or SIGTERM came; start-up and loading look at it between their steps.
    static bool isQuitSignalled() { return signalled.load(); }

protected:
    // One frame's update; frameTime is the time since the previous frame in seconds.
    virtual void update(double frameTime);

private:
    void frame(double frameTime);

    std::atomic<bool> quit{false};
    double tickRate = 60.0;
    std::atomic<unsigned long long> frameCount{0};
    static std::atomic<bool> signalled;
};

} // namespace ferun::gui

#include "Ferun/GUI/GUI.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace ferun::gui {

std::atomic<bool> GUI::signalled{false};

GUI::GUI() = default;

GUI::~GUI() = default;

void GUI::update(double) {}

void GUI::frame(double frameTime)
{
    update(frameTime);
    ++frameCount;
}

void GUI::run()
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point previous = Clock::now();
    while (!isQuit()) {
        const Clock::time_point start = Clock::now();
        frame(std::chrono::duration<double>(start - previous).count());
        previous = start;
        if (tickRate > 0.0) {
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(1.0 / tickRate)));
        }
    }
}

void GUI::installQuitSignals()
{
    struct sigaction action = {};
    action.sa_handler = [](int) { signalled.store(true); };
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace ferun::gui

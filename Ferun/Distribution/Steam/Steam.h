#pragma once

namespace ferun::distribution::steam {

// The store platform's client interface. Its library is not part of this build, so
// initialize() reports that no client is running and the game goes on without it.
class Steam {
public:
    bool initialize();
    void quit();
    void markContentCorrupt(bool missingFilesOnly);
    bool isStarted() const { return started; }

private:
    bool started = false;
};

} // namespace ferun::distribution::steam

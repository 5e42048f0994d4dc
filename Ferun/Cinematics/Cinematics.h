#pragma once

#include <memory>

namespace ferun::core {
class BlueprintManager;
class ThreadPool;
} // namespace ferun::core

namespace ferun::cinematics {

class ClipManager;

// Video clips with their subtitles: the cinematics blueprints, the clips, and the one worker
// that does every clip's file work. Made after the audio system and destroyed before it.
class Cinematics {
public:
    Cinematics();
    Cinematics(const Cinematics&) = delete;
    Cinematics& operator=(const Cinematics&) = delete;
    ~Cinematics();

    core::BlueprintManager& getBlueprintManager() const { return *blueprintManager; }
    ClipManager& getClipManager() const { return *clipManager; }
    core::ThreadPool& getPool() const { return *pool; }

private:
    std::unique_ptr<core::BlueprintManager> blueprintManager;
    std::unique_ptr<ClipManager> clipManager;
    // One worker: it runs the clips' tasks strictly in the order queued, so a close queued
    // before an open runs first and no clip is decoded, sought and closed at once.
    std::unique_ptr<core::ThreadPool> pool;
};

} // namespace ferun::cinematics

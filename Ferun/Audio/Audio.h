#pragma once

namespace ferun::audio {

// The audio system: the mixer and the sound managers.
class Audio {
public:
    Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    ~Audio();

    // Called once per frame by the main loop.
    void update();
};

} // namespace ferun::audio

#pragma once

namespace ferun::cinematics {

// Video clips with their subtitles.
class Cinematics {
public:
    Cinematics();
    Cinematics(const Cinematics&) = delete;
    Cinematics& operator=(const Cinematics&) = delete;
    ~Cinematics();
};

} // namespace ferun::cinematics

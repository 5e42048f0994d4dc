#pragma once

namespace ferun::core {
class Core;
}
namespace ferun::input {
class Input;
}

namespace ferun::video {

// The video system: display, renderer and the GPU resource managers.
class Video {
public:
    Video(ferun::core::Core* core, ferun::input::Input* input);
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
    ~Video();

    ferun::core::Core* getCore() const { return core; }
    ferun::input::Input* getInput() const { return input; }

private:
    ferun::core::Core* core;
    ferun::input::Input* input;
};

} // namespace ferun::video

#pragma once

#include <memory>

namespace ferun::video {
class Material;
class Video;
} // namespace ferun::video

namespace brennix::scene::effect {

// What an effect drawn in the portrait samples instead of its shared material: the same textures,
// with the display's depth replaced by the portrait's, so that it fades against the portrait's
// own picture. The caller owns the copy and hands it to the video's deletion queue when done.
class PortraitMaterial {
public:
    static std::unique_ptr<ferun::video::Material> copy(ferun::video::Video& video, const ferun::video::Material& shared);
};

} // namespace brennix::scene::effect

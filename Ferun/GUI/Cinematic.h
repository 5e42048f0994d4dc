#pragma once

#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/GUIMesh.h"
#include "Ferun/GUI/Image.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ferun::audio {
class StreamedSource;
}

namespace ferun::cinematics {
class Clip;
}

namespace ferun::video {
class Material;
}

namespace ferun::core {
class Blueprint;
}

namespace ferun::gui {

class Label;

// Plays a video clip with its sound track and subtitles: the clip decodes on the cinematics
// worker, this component drives its clock with the frame time, uploads each new frame's three
// colour planes and shows the current subtitle in its label. Hidden, it freezes the clip and
// silences the sound.
class Cinematic : public Container {
public:
    // Draws the three planes of a frame through the planar pipeline. Two sets of plane
    // textures alternate, so that the frame drawn in the frame under way is never the one
    // being overwritten.
    class CinematicImage : public Image {
    public:
        explicit CinematicImage(Cinematic& cinematic);
        ~CinematicImage() override;

        void refresh() override;
        void render(ferun::video::CommandBuffer& commandBuffer) override;
        // Uploads the clip's current frame into the other buffer and shows it.
        void upload(const cinematics::Clip& clip);
        // Makes the next uploads take the clip's frame size again.
        void resetForClip() { resizeCountdown = 2; }

        std::uint32_t getBufferIndex() const { return bufferIndex; }
        ferun::video::Texture* getRedTexture(std::uint32_t buffer) const { return redTextures[buffer]; }
        ferun::video::Texture* getGreenTexture(std::uint32_t buffer) const { return greenTextures[buffer]; }
        ferun::video::Texture* getBlueTexture(std::uint32_t buffer) const { return blueTextures[buffer]; }

    private:
        // Makes a buffer's three plane textures and their material.
        void createBuffer(std::size_t buffer);
        // Hands a buffer's textures and material to the deferred deletion: frames recorded or
        // in flight may still sample them.
        void retireBuffer(std::size_t buffer);
        void uploadPlane(ferun::video::Texture& texture, const std::uint8_t* plane, std::int32_t lineSize,
                         std::int32_t width, std::int32_t height);

        std::array<ferun::video::Texture*, 2> blueTextures{};
        Cinematic& cinematic;
        std::uint32_t bufferIndex = 0;
        std::array<ferun::video::Texture*, 2> greenTextures{};
        std::array<ferun::video::Material*, 2> materials{};
        std::array<ferun::video::Texture*, 2> redTextures{};
        std::uint32_t resizeCountdown = 0;
        // The quad drawn with the plane material; the image's own mesh draws single textures.
        GUIMesh planarMesh;
        // Rows of a plane whose line size exceeds its width, packed for the upload.
        std::vector<std::uint8_t> packed;
    };

    explicit Cinematic(GUI& gui);
    Cinematic(GUI& gui, ferun::core::Blueprint* blueprint);
    ~Cinematic() override;

    void deserializeNode(const Node& node) override;
    void onRepositioned() override;
    void setPreferredSize(const ferun::core::Vector& value) override;
    void update(double seconds) override;

    // Closes the clip shown so far; a non-empty name opens the clip of that name.
    void setVideo(const std::string& name);
    // The streamed sound of that name plays along; an empty name plays none.
    void setSound(const std::string& name);
    void setSubtitleFile(const std::filesystem::path& path);
    void setRepeat(bool value);
    void play();
    bool isPlaying() const;
    // Stops and rewinds the clip, silences the sound and hides the picture and the subtitle.
    void stop();
    std::uint32_t getFrameRate() const;
    std::uint32_t getQueuedFramesCount() const;

    cinematics::Clip* getClip() const { return clip; }
    CinematicImage& getImage() const { return *image; }
    Label* getLabel() const { return label; }
    ferun::audio::StreamedSource* getSoundSource() const { return soundSource.get(); }
    bool isRepeat() const { return repeat; }

private:
    std::unique_ptr<ferun::audio::StreamedSource> soundSource;
    std::unique_ptr<CinematicImage> image;
    Label* label = nullptr;
    bool repeat = false;
    cinematics::Clip* clip = nullptr;
};

} // namespace ferun::gui

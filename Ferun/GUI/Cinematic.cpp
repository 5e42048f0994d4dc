#include "Ferun/GUI/Cinematic.h"

#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/SourceFactory.h"
#include "Ferun/Audio/StreamedSource.h"
#include "Ferun/Audio/StreamedSoundManager.h"
#include "Ferun/Cinematics/Cinematics.h"
#include "Ferun/Cinematics/Clip.h"
#include "Ferun/Cinematics/ClipManager.h"
#include "Ferun/Core/Aligner.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/ScopedTimer.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Video/DefaultUniforms.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

#include <cstring>

namespace ferun::gui {

namespace {

// Subtitles stand this far above the bottom edge.
constexpr float subtitleLift = 40;

} // namespace

Cinematic::CinematicImage::CinematicImage(Cinematic& cinematic) : Image(cinematic.gui), cinematic(cinematic)
{
    for (std::size_t buffer = 0; buffer < 2; ++buffer) {
        createBuffer(buffer);
    }
    setFitting(Fitting::ScaleAndCrop);
    // Nothing shows until the first frame is uploaded.
    setVisible(false, false, false);
}

Cinematic::CinematicImage::~CinematicImage()
{
    for (std::size_t buffer = 0; buffer < 2; ++buffer) {
        retireBuffer(buffer);
    }
}

void Cinematic::CinematicImage::createBuffer(std::size_t buffer)
{
    ferun::video::Video& engine = getVideo();
    for (auto* textures : {&redTextures, &greenTextures, &blueTextures}) {
        auto texture = std::make_unique<ferun::video::Texture>(engine, std::string(), ferun::core::Vector(0, 0, 0, 1),
                                                               ferun::video::TextureFormat::R8Unorm);
        // A scaled and cropped picture samples up to its edges, never wrapping to the other side.
        texture->setWrapping(ferun::video::TextureWrapping::ClampToEdge);
        (*textures)[buffer] = engine.getTextureManager().add(std::move(texture));
    }
    auto material = std::make_unique<ferun::video::Material>(engine, std::string(), std::filesystem::path());
    material->setTextures({redTextures[buffer], greenTextures[buffer], blueTextures[buffer]});
    materials[buffer] = engine.getMaterialManager().add(std::move(material));
}

void Cinematic::CinematicImage::retireBuffer(std::size_t buffer)
{
    ferun::video::Video& engine = getVideo();
    if (auto material = engine.getMaterialManager().remove(materials[buffer]->getName())) {
        engine.getDeletionQueue().add(std::move(material));
    }
    for (ferun::video::Texture* texture : {redTextures[buffer], greenTextures[buffer], blueTextures[buffer]}) {
        if (auto owned = engine.getTextureManager().remove(texture->getName())) {
            engine.getDeletionQueue().add(std::move(owned));
        }
    }
}

void Cinematic::CinematicImage::refresh()
{
    Image::refresh();
    if (planarMesh.exists() || getVideo().getRenderer().getDevice() != nullptr) {
        const Quad& quad = getQuad();
        planarMesh.setGeometry(getVideo(), std::vector<float>(quad.begin(), quad.end()),
                               std::vector<std::uint32_t>(indices.begin(), indices.end()));
    }
}

void Cinematic::CinematicImage::render(ferun::video::CommandBuffer& commandBuffer)
{
    ferun::video::Material& material = *materials[bufferIndex];
    ferun::video::Texture* texture = getTexture();
    if (texture != nullptr && redTextures[bufferIndex]->isBuilt() && greenTextures[bufferIndex]->isBuilt() &&
        blueTextures[bufferIndex]->isBuilt()) {
        if (isRefreshPending() || !planarMesh.exists()) {
            refresh();
        }
        ferun::video::Video& engine = getVideo();
        ferun::video::Pipeline& pipeline = engine.getPipelineManager().get("GUIPlanar", true);
        // Built on the main thread with the GUI's other pipelines; until then nothing is drawn.
        if (!pipeline.isBuilt()) {
            Component::render(commandBuffer);
            return;
        }
        ferun::video::DefaultUniforms uniforms;
        uniforms.transformation = gui.getProjection() * ferun::core::Math::getTranslationMatrix(getPosition());
        const ferun::core::Color& color = getColor();
        uniforms.color = ferun::core::Vector(color.r, color.g, color.b, color.a * static_cast<float>(getOpacity()));
        ferun::video::UniformBuffer& buffer =
            engine.getUniformBufferManager().getPool<ferun::video::DefaultUniforms>().acquire();
        buffer.update(uniforms);
        planarMesh.draw(commandBuffer, pipeline, buffer, material);
    }
    // The highlight and whatever else a component draws; the picture itself is drawn above.
    Component::render(commandBuffer);
}

void Cinematic::CinematicImage::upload(const cinematics::Clip& clip)
{
    const cinematics::Clip::Frame* frame = clip.getCurrentFrame();
    if (frame == nullptr || !frame->hasImage()) {
        return;
    }
    const std::int32_t width = frame->getWidth();
    const std::int32_t height = frame->getHeight();
    if (width <= 0 || height <= 0) {
        return;
    }
    for (std::size_t plane = 0; plane < 3; ++plane) {
        if (frame->getPlane(plane) == nullptr || frame->getLineSize(plane) < width) {
            return;
        }
    }
    bufferIndex = 1 - bufferIndex;
    // Each plane is read as width by height bytes: a texture of another size (a stream that
    // changed its size) is made to fit first, never read past. Built textures are replaced,
    // not remade in place: the frames under way may still sample their images.
    const ferun::core::Vector frameSize(static_cast<float>(width), static_cast<float>(height), 0, 1);
    if (redTextures[bufferIndex]->isBuilt() && !(redTextures[bufferIndex]->getSize() == frameSize)) {
        const bool shown = getTexture() == redTextures[bufferIndex];
        retireBuffer(bufferIndex);
        createBuffer(bufferIndex);
        if (shown) {
            setTexture(redTextures[bufferIndex]);
        }
    }
    ferun::video::Texture& red = *redTextures[bufferIndex];
    ferun::video::Texture& green = *greenTextures[bufferIndex];
    ferun::video::Texture& blue = *blueTextures[bufferIndex];
    if (resizeCountdown > 0 || !(red.getSize() == frameSize)) {
        for (ferun::video::Texture* texture : {&red, &green, &blue}) {
            texture->setSize(frameSize);
        }
        if (resizeCountdown == 2) {
            setTexture(&red);
        }
        if (resizeCountdown > 0) {
            --resizeCountdown;
        }
    }
    // The clip delivers planes green, blue, red.
    uploadPlane(red, frame->getPlane(2), frame->getLineSize(2), width, height);
    uploadPlane(green, frame->getPlane(0), frame->getLineSize(0), width, height);
    uploadPlane(blue, frame->getPlane(1), frame->getLineSize(1), width, height);
    ferun::video::Material& material = *materials[bufferIndex];
    material.build();
    setVisible(true, false, false);
}

void Cinematic::CinematicImage::uploadPlane(ferun::video::Texture& texture, const std::uint8_t* plane,
                                            std::int32_t lineSize, std::int32_t width, std::int32_t height)
{
    // The caller has checked that every line size covers the width.
    const auto rowBytes = static_cast<std::size_t>(width);
    const std::size_t planeBytes = rowBytes * static_cast<std::size_t>(height);
    const std::uint8_t* data = plane;
    // Decoders pad rows to their alignment; a texture takes rows without padding.
    if (static_cast<std::size_t>(lineSize) != rowBytes) {
        packed.resize(planeBytes);
        for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
            std::memcpy(packed.data() + row * rowBytes, plane + row * static_cast<std::size_t>(lineSize), rowBytes);
        }
        data = packed.data();
    }
    ferun::video::Resource::record(getVideo(), [&](ferun::video::CommandBuffer& commandBuffer) {
        texture.updatePixels(commandBuffer, data, planeBytes);
    });
}

Cinematic::Cinematic(GUI& gui) : Cinematic(gui, gui.getBlueprintManager().find("Cinematic")) {}

Cinematic::Cinematic(GUI& gui, ferun::core::Blueprint* blueprint) : Container(gui)
{
    if (ferun::audio::Audio* audio = gui.getAudio()) {
        soundSource = audio->getSourceFactory().createStreamedSource("", nullptr);
    }
    image = std::make_unique<CinematicImage>(*this);
    addChild(*image);
    registerComponent("label", label);
    if (blueprint != nullptr) {
        setBlueprint(blueprint);
    }
}

Cinematic::~Cinematic()
{
    if (clip != nullptr) {
        clip->close();
    }
    removeChild(*image);
    image.reset();
    soundSource.reset();
}

void Cinematic::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "repeat") {
        setRepeat(ferun::core::toBool(getNodeText(node)));
    } else if (key == "video") {
        setVideo(getNodeText(node));
    } else {
        Container::deserializeNode(node);
    }
}

void Cinematic::setRepeat(bool value)
{
    repeat = value;
    if (clip != nullptr) {
        clip->setLooping(value);
    }
}

void Cinematic::setVideo(const std::string& name)
{
    if (clip != nullptr) {
        clip->close();
        clip = nullptr;
    }
    if (name.empty()) {
        return;
    }
    cinematics::Cinematics* cinematics = gui.getCinematics();
    FERUN_ASSERT(cinematics);
    // Clips are data: one that is missing leaves the component without a clip, and whatever
    // waits for it moves on, rather than ending the program.
    clip = cinematics->getClipManager().find(name);
    if (clip == nullptr) {
        FERUN_LOG_WARNING("Clip \"" + name + "\" not found.");
        return;
    }
    clip->open();
    clip->setLooping(repeat);
    image->resetForClip();
}

void Cinematic::setSound(const std::string& name)
{
    if (soundSource == nullptr) {
        return;
    }
    ferun::audio::Audio* audio = gui.getAudio();
    soundSource->setSound(name.empty() ? nullptr : &audio->getStreamedSoundManager().get(name, true));
}

void Cinematic::setSubtitleFile(const std::filesystem::path& path)
{
    if (clip == nullptr) {
        FERUN_THROW("Cinematic video not set.");
    }
    clip->setSubtitleFile(path);
}

void Cinematic::play()
{
    if (clip != nullptr) {
        clip->play();
    }
}

bool Cinematic::isPlaying() const { return clip != nullptr && clip->isPlaying(); }

void Cinematic::stop()
{
    if (clip != nullptr) {
        clip->stop();
    }
    if (soundSource != nullptr) {
        soundSource->stop();
    }
    image->setVisible(false, false, false);
    if (label != nullptr) {
        label->setVisible(false, false, false);
    }
}

std::uint32_t Cinematic::getFrameRate() const
{
    const cinematics::Clip* videoClip = clip;
    FERUN_ASSERT(videoClip);
    return static_cast<std::uint32_t>(clip->getFrameRate());
}

std::uint32_t Cinematic::getQueuedFramesCount() const
{
    const cinematics::Clip* videoClip = clip;
    FERUN_ASSERT(videoClip);
    return static_cast<std::uint32_t>(clip->getQueuedFramesCount());
}

void Cinematic::update(double seconds)
{
    ferun::core::ScopedTimer timer("Cinematic::update", 0.1);
    if (clip == nullptr) {
        return;
    }
    if (!isShown()) {
        // Hidden, the picture and the sound stand still.
        if (soundSource != nullptr && soundSource->isPlaying()) {
            soundSource->stop();
        }
        seconds = 0;
    } else if (soundSource != nullptr && soundSource->getSound() != nullptr && clip->isPlaying() &&
               !soundSource->isPlaying()) {
        soundSource->play();
    }
    clip->update(seconds);
    if (clip->isFrameChanged() && !gui.isMinimized()) {
        image->upload(*clip);
    }
    if (clip->isSubtitleChanged() && label != nullptr) {
        if (const cinematics::Clip::Subtitle* subtitle = clip->getCurrentSubtitle()) {
            label->setCaption(ferun::core::UTF32String(subtitle->getText()));
            label->setVisible(true, false, false);
        } else {
            label->setVisible(false, false, false);
        }
    }
}

void Cinematic::onRepositioned()
{
    if (label != nullptr) {
        label->alignInParent(ferun::core::Alignment::BottomCenter);
        label->move(ferun::core::Vector(0, -subtitleLift, 0, 1));
    }
    Container::onRepositioned();
}

void Cinematic::setPreferredSize(const ferun::core::Vector& value)
{
    Component::setPreferredSize(value);
    if (image != nullptr) {
        image->setPreferredSize(ferun::core::Vector(value.x == wrapContent ? wrapContent : fillParent,
                                                    value.y == wrapContent ? wrapContent : fillParent, 0, 1));
    }
}

} // namespace ferun::gui

#pragma once

// Header-only: the test support library does not link the GUI, the GUI tests do.
#include "Ferun/Core/ColorManager.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/LabelStyleManager.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"

#include "Support/VideoHarness.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ferun::test {

// A GUI root drawing into the game's display picture on the software driver, with the game's
// GUI pipelines, fonts, colours and label styles: one frame is recorded, submitted and read
// back, as the main loop draws it minus the composite.
class GUIPicture {
public:
    using Pixel = std::array<std::uint8_t, 4>;

    explicit GUIPicture(const std::filesystem::path& data) : video(optionsFor(data))
    {
        video::Video& engine = video.getVideo();
        video.getCore().getColorManager().setFromDirectory(data / "Core" / "Colors");
        engine.getFontManager().addDirectory(data / "Video" / "Fonts");
        engine.getFontManager().loadUnloaded(1);
        // The fallback fonts come with the manager's blueprint.
        engine.getBlueprintManager().addDirectory(data / "Video" / "Blueprints");
        engine.getBlueprintManager().loadAll(1);
        engine.getFontManager().setBlueprint(&engine.getBlueprintManager().get("FontManager", false));
        engine.getShaderManager().loadUnloaded(1);
        engine.getShaderManager().buildAll(1);
        for (const char* name : {"Display", "DisplayDepth"}) {
            engine.getTextureManager().get(name, false).load();
        }
        engine.getRenderPassManager().get("Default", false).load();
        engine.getRenderPassManager().get("Default", false).build();
        engine.getFramebufferManager().get("Display", false).load();
        for (const char* name : {"GUI", "GUIFont", "GUIFontGlowing", "GUIGlowing", "GUISurface"}) {
            video::Pipeline& pipeline = engine.getPipelineManager().get(name, false);
            pipeline.load();
            pipeline.build();
        }
        gui = std::make_unique<gui::GUI>(video.getCore(), engine);
        gui::LabelStyleManager& styles = gui->getLabelStyleManager();
        styles.addDirectory(data / "GUI" / "LabelStyles" / "Default");
        styles.loadAll(1);
        gui->initialize();
        gui->rearrange();
    }

    ~GUIPicture() { gui.reset(); }

    // Lays the tree out, draws it over black and reads the picture back. The step before the
    // pass records what must happen outside it (an effect's offscreen picture).
    void draw(const std::function<void(video::CommandBuffer&)>& beforePass = {})
    {
        video::Video& engine = video.getVideo();
        gui->rearrange();
        engine.getFontManager().buildAll(1);
        video::Framebuffer& framebuffer = engine.getFramebufferManager().get("Display", false);
        framebuffer.build();
        video::RenderPass& pass = engine.getRenderPassManager().get("Default", false);
        auto recording = std::make_unique<video::PrimaryCommandBuffer>(engine);
        recording->setTrackingFrame(false);
        recording->build();
        recording->begin();
        gui->buildRequested();
        if (beforePass) {
            beforePass(*recording);
        }
        pass.begin({{0, 0, 0, 1}, *recording, 0, framebuffer});
        gui->render(static_cast<video::CommandBuffer&>(*recording));
        pass.end(*recording);
        recording->end();
        recording->submit();
        recording.reset();
        video::Texture& picture = engine.getTextureManager().get("Display", false);
        picture.setPixelsFromImage();
        width = static_cast<std::uint32_t>(picture.getSize().x);
        pixels = picture.getPixels();
    }

    Pixel at(std::uint32_t x, std::uint32_t y) const
    {
        const std::size_t offset = (std::size_t(y) * width + x) * 4;
        return {pixels[offset], pixels[offset + 1], pixels[offset + 2], pixels[offset + 3]};
    }

    // Pixels of the rectangle that are not black.
    std::uint32_t countLit(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom) const
    {
        std::uint32_t lit = 0;
        for (std::uint32_t y = top; y < bottom; ++y) {
            for (std::uint32_t x = left; x < right; ++x) {
                const Pixel pixel = at(x, y);
                lit += pixel[0] != 0 || pixel[1] != 0 || pixel[2] != 0 ? 1 : 0;
            }
        }
        return lit;
    }

    VideoHarness video;
    std::unique_ptr<gui::GUI> gui;
    std::uint32_t width = 0;
    std::vector<std::uint8_t> pixels;

private:
    static VideoHarness::Options optionsFor(const std::filesystem::path& data)
    {
        VideoHarness::Options options;
        options.data = data;
        return options;
    }
};

} // namespace ferun::test

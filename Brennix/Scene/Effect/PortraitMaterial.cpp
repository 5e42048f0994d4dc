#include "Brennix/Scene/Effect/PortraitMaterial.h"

#include "Ferun/Video/Material.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include <filesystem>
#include <string>
#include <vector>

namespace brennix::scene::effect {

std::unique_ptr<ferun::video::Material> PortraitMaterial::copy(ferun::video::Video& video,
                                                               const ferun::video::Material& shared)
{
    const ferun::video::Texture* display = video.getTextureManager().find("DisplayDepth");
    std::vector<ferun::video::Texture*> textures = shared.getTextures();
    for (ferun::video::Texture*& texture : textures) {
        if (display != nullptr && texture == display) {
            texture = &video.getTextureManager().get("PortraitDepth", true);
        }
    }
    auto material = std::make_unique<ferun::video::Material>(video, std::string(), std::filesystem::path());
    // Built when first drawn, as every material is marked used before the passes.
    material->setTextures(std::move(textures));
    return material;
}

} // namespace brennix::scene::effect

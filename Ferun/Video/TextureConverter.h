#pragma once

#include "Ferun/Video/Converter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ferun::video {

enum class PNGColorType : std::int32_t;

// Compresses PNG texture sources to DXT-compressed DDS files with the texture compressor at
// "../../Resources/Crunch/Windows/crunch.exe". A texture whose destination folder holds a PNG
// of its name stays a PNG: that copy is kept in step with the source instead.
class TextureConverter : public Converter {
public:
    TextureConverter();

    void convertFile(const std::filesystem::path& sourceFile, std::filesystem::path targetFile) override;

    // The compressor's arguments for a source of this name and header: the format follows
    // the name ("SwizzledNormal.png", "Normal.png"), the bits per pixel and the colour type.
    std::vector<std::string> getArguments(const std::filesystem::path& sourceFile,
                                          const std::filesystem::path& targetFile, std::uint32_t bitsPerPixel,
                                          PNGColorType colorType) const;
};

} // namespace ferun::video

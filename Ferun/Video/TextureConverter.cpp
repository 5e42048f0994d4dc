#include "Ferun/Video/TextureConverter.h"

#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Video/PNG.h"

namespace ferun::video {

TextureConverter::TextureConverter() : Converter({".png"}, {".dds"})
{
    toolPath = std::string("../../Resources/Crunch/") + "Windows/crunch.exe";
}

std::vector<std::string> TextureConverter::getArguments(const std::filesystem::path& sourceFile,
                                                        const std::filesystem::path& targetFile,
                                                        std::uint32_t bitsPerPixel, PNGColorType colorType) const
{
    std::vector<std::string> arguments = {toolPath, "-noprogress", "-fileformat", "dds"};
    if (fileNameEndsWith(sourceFile, "SwizzledNormal.png")) {
        arguments.insert(arguments.end(), {"-dxt5_agbr", "-renormalize"});
    } else {
        // Alpha, more than 8 bits a channel or a palette need the format with full alpha.
        arguments.push_back(bitsPerPixel > 24 || colorType == PNGColorType::Indexed ? "-dxt5" : "-dxt1");
        if (fileNameEndsWith(sourceFile, "Normal.png")) {
            arguments.push_back("-renormalize");
        }
    }
    arguments.insert(arguments.end(),
                     {"-dxtQuality", "normal", "-file", sourceFile.string(), "-out", targetFile.string()});
    return arguments;
}

void TextureConverter::convertFile(const std::filesystem::path& sourceFile, std::filesystem::path targetFile)
{
    std::filesystem::path png = targetFile;
    png.replace_extension("png");
    const bool pngAtDestination = std::filesystem::exists(png);
    if (pngAtDestination) {
        targetFile = png;
    }
    const Check check = checkConversion(sourceFile, targetFile);
    if (!check.convert) {
        return;
    }
    if (pngAtDestination) {
        ferun::core::logger.log("PNG exists at destination, overwriting ...");
        std::filesystem::copy_file(sourceFile, targetFile, std::filesystem::copy_options::overwrite_existing);
        conversionCache.insert_or_assign(sourceFile, check.checksum);
        return;
    }
    ferun::core::Vector size;
    std::uint32_t bitsPerPixel = 0;
    PNGColorType colorType{};
    if (!PNG::readHeader(sourceFile, size, bitsPerPixel, colorType)) {
        return;
    }
    ferun::core::logger.log("Converting \"" + sourceFile.string() + "\" ("
                            + ferun::core::formatDecimal(size.x, 6, false) + "x"
                            + ferun::core::formatDecimal(size.y, 6, false) + "@" + std::to_string(bitsPerPixel)
                            + "bpp) to \"" + targetFile.string() + "\" ...");
    std::filesystem::create_directories(targetFile.parent_path());
    const std::vector<std::string> arguments = getArguments(sourceFile, targetFile, bitsPerPixel, colorType);
    std::string command;
    for (const std::string& argument : arguments) {
        command += (command.empty() ? "" : " ") + argument;
    }
    ferun::core::logger.log(command);
    finishConversion(sourceFile, targetFile, runTool(arguments), check.checksum);
}

} // namespace ferun::video

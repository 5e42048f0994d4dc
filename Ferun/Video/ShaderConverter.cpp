#include "Ferun/Video/ShaderConverter.h"

#include "Ferun/Core/Logger.h"

namespace ferun::video {

ShaderConverter::ShaderConverter() : Converter({".vert", ".frag"}, {".spv"}) { toolPath = "glslangValidator"; }

void ShaderConverter::convertFile(const std::filesystem::path& sourceFile, std::filesystem::path targetFile)
{
    const Check check = checkConversion(sourceFile, targetFile);
    if (!check.convert) {
        return;
    }
    ferun::core::logger.log("Converting \"" + sourceFile.string() + "\" to \"" + targetFile.string() + "\" ...");
    std::filesystem::create_directories(targetFile.parent_path());
    // Each path is one argument as it stands: nothing in a name is ever read by a shell.
    finishConversion(sourceFile, targetFile, runTool({toolPath, "-V", sourceFile.string(), "-o", targetFile.string()}),
                     check.checksum);
}

} // namespace ferun::video

#include "Ferun/Core/Executable.h"

#include "Ferun/Core/Exception.h"

#include <system_error>

namespace ferun::core {

Executable::Executable(const std::string& name, const std::filesystem::path& programPath) : name(name)
{
    FERUN_ASSERT(!name.empty());
    setPath(programPath);
}

void Executable::setPath(const std::filesystem::path& programPath)
{
    if (programPath.has_parent_path()) {
        std::filesystem::current_path(programPath.parent_path());
    }
    path = std::filesystem::current_path() / programPath.filename();
}

std::filesystem::path Executable::getRunningProgramDirectory()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::filesystem::current_path();
    }
    return program.parent_path();
}

} // namespace ferun::core

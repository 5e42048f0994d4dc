#include "Ferun/Cinematics/ClipFactory.h"

namespace ferun::cinematics {

ClipFactory::ClipFactory(core::ThreadPool& pool) : pool(pool) {}

std::unique_ptr<Clip> ClipFactory::create(const std::string& name, const std::filesystem::path& file)
{
    return std::make_unique<Clip>(name, file, pool);
}

} // namespace ferun::cinematics

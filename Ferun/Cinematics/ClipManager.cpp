#include "Ferun/Cinematics/ClipManager.h"

#include "Ferun/Cinematics/ClipFactory.h"

namespace ferun::cinematics {

ClipManager::ClipManager(core::ThreadPool& pool) : ResourceManager(std::make_unique<ClipFactory>(pool))
{
    fileExtensions.insert(".mkv");
}

} // namespace ferun::cinematics

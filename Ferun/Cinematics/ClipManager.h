#pragma once

#include "Ferun/Cinematics/Clip.h"
#include "Ferun/Core/ResourceManager.h"

namespace ferun::core {
class ThreadPool;
}

namespace ferun::cinematics {

// The clips (".mkv" files) of every data directory, by name: the file's path below its folder
// without the extension ("Intro").
class ClipManager : public core::ResourceManager<Clip> {
public:
    explicit ClipManager(core::ThreadPool& pool);
};

} // namespace ferun::cinematics

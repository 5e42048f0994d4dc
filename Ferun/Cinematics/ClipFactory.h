#pragma once

#include "Ferun/Cinematics/Clip.h"
#include "Ferun/Core/ResourceFactory.h"

namespace ferun::core {
class ThreadPool;
}

namespace ferun::cinematics {

// Makes the clips of the clip manager, each handed the cinematics pool its file work runs on.
class ClipFactory : public core::ResourceFactory<Clip> {
public:
    explicit ClipFactory(core::ThreadPool& pool);

    std::unique_ptr<Clip> create(const std::string& name, const std::filesystem::path& file) override;

private:
    core::ThreadPool& pool;
};

} // namespace ferun::cinematics

#include "Ferun/Cinematics/Cinematics.h"

#include "Ferun/Cinematics/ClipManager.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ThreadPool.h"

namespace ferun::cinematics {

Cinematics::Cinematics()
{
    blueprintManager = std::make_unique<core::BlueprintManager>();
    pool = std::make_unique<core::ThreadPool>(1);
    clipManager = std::make_unique<ClipManager>(*pool);
}

Cinematics::~Cinematics()
{
    // The worker first: once it is joined no clip task runs, and the clips can close. Tasks
    // still queued run to the end without queuing more on a pool that no longer takes any.
    for (Clip* clip : clipManager->getAll()) {
        if (clip != nullptr) {
            clip->abandonTasks();
        }
    }
    pool.reset();
    clipManager.reset();
    blueprintManager.reset();
}

} // namespace ferun::cinematics

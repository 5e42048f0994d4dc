#include "Ferun/Scene/UpdateWalk.h"

#include "Ferun/Scene/ParallelUpdateWalk.h"

namespace ferun::scene {

bool UpdateWalk::handOut(const std::vector<Component*>& children) { return splitter->split(*this, children); }

} // namespace ferun::scene

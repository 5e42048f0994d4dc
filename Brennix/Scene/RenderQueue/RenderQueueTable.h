#pragma once

#include "Brennix/Scene/RenderQueue/RenderQueue.h"

#include <memory>
#include <string>
#include <vector>

namespace brennix::scene::renderqueue {

// The 59 queues of the map and the portrait, in the order they are executed every frame.
const std::vector<RenderQueue::Definition>& getRenderQueueTable();

// One queue per row of the table, of the class its uniforms need, in table order.
std::vector<std::unique_ptr<RenderQueue>> createRenderQueues(Scene& scene);

// The queue exists and binds a pipeline: its items may draw. A model whose queue's pipeline the
// data lacks is not handed to it rather than drawn with whatever pipeline was bound before.
bool hasPipeline(const Scene& scene, const std::string& queue);

} // namespace brennix::scene::renderqueue

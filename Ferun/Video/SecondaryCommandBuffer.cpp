#include "Ferun/Video/SecondaryCommandBuffer.h"

namespace ferun::video {

SecondaryCommandBuffer::SecondaryCommandBuffer(Video& video) : CommandBuffer(video, secondaryLevel) {}

} // namespace ferun::video

#include "Ferun/Video/Video.h"

namespace ferun::video {

Video::Video(ferun::core::Core* core, ferun::input::Input* input) : core(core), input(input) {}

Video::~Video() = default;

} // namespace ferun::video

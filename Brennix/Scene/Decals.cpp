#include "Brennix/Scene/Decals.h"

#include "Brennix/Scene/Scene.h"

namespace brennix::scene {

Decals::Decals(Scene& scene) : ferun::scene::SimpleModel(&scene) {}

} // namespace brennix::scene

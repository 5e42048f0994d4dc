#include "Brennix/Scene/Scene.h"

namespace brennix::scene {

Scene::Scene(Application* application) : application(application) { (void)this->application; }

Scene::~Scene() = default;

} // namespace brennix::scene

#include "Ferun/Scene/PresentationRandom.h"

#include "Ferun/Core/MersenneTwister.h"

namespace ferun::scene {

core::MersenneTwister& PresentationRandom::getEngine()
{
    thread_local core::MersenneTwister engine(0x10015u);
    return engine;
}

} // namespace ferun::scene

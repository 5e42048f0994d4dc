#include "Ferun/Core/DefaultInitAllocator.h"

template class std::vector<char, ferun::core::DefaultInitAllocator<char>>;

#pragma once

// The world reaching past the engine core.
#include "Ferun/Video/Window.h"
#include "Brennix/World/Terrain/Tile.h"

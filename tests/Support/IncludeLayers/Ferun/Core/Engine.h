#pragma once

// The engine reaching into the game.
#include "Brennix/World/Terrain/Tile.h"

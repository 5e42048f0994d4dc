#pragma once

// An action reaching up to the computer players, a back edge the layers do not list.
#include "Brennix/World/AI/OrderAgent.h"

#pragma once

// A library reaching a library it does not link.
#include "Ferun/Distribution/Platform.h"
#include "Ferun/Core/Engine.h"

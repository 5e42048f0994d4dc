#pragma once

#include "Ferun/Core/DataManager.h"
#include "Ferun/Core/Process.h"

namespace ferun::core {

// The core's named registry of child programs; exactly a data manager of processes.
class ProcessManager : public DataManager<Process> {
};

} // namespace ferun::core

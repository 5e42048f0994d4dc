#pragma once

namespace ferun::core {

class CPU {
public:
    // The number of hardware threads, at least 1; asked anew on every call.
    static unsigned int getHardwareConcurrency();
};

} // namespace ferun::core

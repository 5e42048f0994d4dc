#pragma once

namespace ferun::core {

// Something that reads its data in and drops it again.
class Loadable {
public:
    virtual ~Loadable() = default;
    virtual void load() = 0;
    virtual void unload() = 0;
};

} // namespace ferun::core

#pragma once

#include "Ferun/Core/BasicCreator.h"

#include <memory>

namespace ferun::core {

// The creator of the concrete class C, handed out as its base B.
template <typename C, typename B, typename... Args>
class Creator : public BasicCreator<B, Args...> {
public:
    std::unique_ptr<B> create(Args... arguments) const override { return std::make_unique<C>(arguments...); }
};

} // namespace ferun::core

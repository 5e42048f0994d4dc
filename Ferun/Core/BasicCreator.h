#pragma once

#include <memory>

namespace ferun::core {

// Makes one product of base B from the factory's arguments; a factory keeps one per key.
template <typename B, typename... Args>
class BasicCreator {
public:
    BasicCreator() = default;
    BasicCreator(const BasicCreator&) = delete;
    BasicCreator& operator=(const BasicCreator&) = delete;
    virtual ~BasicCreator() = default;

    virtual std::unique_ptr<B> create(Args... arguments) const = 0;
};

} // namespace ferun::core

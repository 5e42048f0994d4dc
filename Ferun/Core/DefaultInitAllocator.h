#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace ferun::core {

// An allocator whose containers leave new elements default-initialized: a vector of bytes
// grown by resize() is not filled with zeroes first. For buffers whose new bytes are written
// at once (a packet being encoded, a file being read), where the fill would double the stores.
// Constructions with a value (push_back, insert, resize with a value) are as usual.
template <typename T, typename Base = std::allocator<T>>
class DefaultInitAllocator : public Base {
    using Traits = std::allocator_traits<Base>;

public:
    template <typename U>
    struct rebind {
        using other = DefaultInitAllocator<U, typename Traits::template rebind_alloc<U>>;
    };

    using Base::Base;
    DefaultInitAllocator() = default;

    template <typename U>
    void construct(U* pointer) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(pointer)) U;
    }

    template <typename U, typename... Arguments>
    void construct(U* pointer, Arguments&&... arguments)
    {
        Traits::construct(static_cast<Base&>(*this), pointer, std::forward<Arguments>(arguments)...);
    }
};

} // namespace ferun::core

// The byte vector of packets and file buffers has its members made once, in
// DefaultInitAllocator.cpp: its growth goes through the allocator a byte at a time, which an
// unoptimised build does one call at a time, and the sanitizer build optimises that one source
// (checks still in), so that a buffer of hundreds of megabytes grows at the speed of a copy.
extern template class std::vector<char, ferun::core::DefaultInitAllocator<char>>;

#pragma once
#include <atomic>
#include <cstdint>

namespace engine {

/// @brief A number taken at creation, rising in the order things are made: a stable key for ordering
/// things that are otherwise only known by address (where the allocator put them differs from run to run).
///
/// A copy is a new thing and takes a new number; assignment keeps the number the target already has.
class Serial {
public:
    Serial() : value_(next()) {}
    Serial(const Serial&) : value_(next()) {}
    Serial& operator=(const Serial&) { return *this; }
    std::uint64_t value() const { return value_; }

private:
    static std::uint64_t next() {
        static std::atomic<std::uint64_t> counter{0};
        return counter.fetch_add(1, std::memory_order_relaxed);
    }
    std::uint64_t value_;
};

}  // namespace engine

// A running FNV-1a hash of a simulation's state, for determinism tests: feed it every value that
// matters (positions, velocities, states, counts) and compare the results of two runs.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

class StateHash {
 public:
  template <typename T>
  StateHash& add(const T& value) {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) value_ = (value_ ^ b) * 0x100000001b3ull;
    return *this;
  }

  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 0xcbf29ce484222325ull;
};

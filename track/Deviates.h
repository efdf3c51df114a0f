#pragma once
// Seeded random numbers that are the same on every system and with every standard library: the
// 64-bit Mersenne Twister (its sequence is fixed by the C++ standard), turned into uniform and
// normal deviates here rather than by the library's distributions, which differ between
// implementations.
#include <cstdint>
#include <random>

class Deviates {
 public:
  explicit Deviates(uint64_t seed) : engine_(seed) {}

  // Uniform in [0, 1), 53 bits of it.
  double Uniform();
  // Standard normal: mean 0, standard deviation 1 (Box-Muller, both values of a pair used).
  double Normal();

 private:
  std::mt19937_64 engine_;
  bool haveSpare_ = false;
  double spare_ = 0;
};

#pragma once

#include <cstdint>
#include <random>

namespace ui {

// The preview's seeded generator: the 32-bit Mersenne Twister with its standard seeding,
// and our own mappings onto ranges, so that a seed gives the same picture with every
// standard library.
class PreviewRandom {
public:
    explicit PreviewRandom(std::uint32_t seed) : engine_(seed) {}

    // A whole number from lo to hi, both included (lo <= hi).
    std::int64_t integer(std::int64_t lo, std::int64_t hi);

    // A number from lo to hi, drawn with 53 random bits.
    double uniform(double lo, double hi);

private:
    std::mt19937 engine_;
};

}  // namespace ui

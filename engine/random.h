#pragma once
// Seedable uniform random numbers.
#include <cstdint>
#include <random>

namespace vemra {

class Random {
public:
    static void Seed(uint32_t seed) { engine().seed(seed); }
    // Integer in [min, max); min when the range is empty.
    static int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(engine());
    }
    // Float in [min, max].
    static float Range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, max)(engine());
    }
    static float value() { return Range(0.0f, 1.0f); }

private:
    static std::mt19937& engine() {
        static std::mt19937 e{std::random_device{}()};
        return e;
    }
};

}  // namespace vemra

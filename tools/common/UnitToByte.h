// A value in 0..1 as the nearest 8-bit level, values outside clamped.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// round(255 × clamp(unit, 0, 1)); NaN gives 0.
inline uint8_t UnitToByte(double unit) {
    if (!(unit > 0.0)) return 0;
    return static_cast<uint8_t>(std::floor(255.0 * std::min(unit, 1.0) + 0.5));
}

#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

// A sine tone as 16-bit mono samples, with short fades at both ends so that
// the speaker does not click. Shared by the tone output and the build step
// that writes the alert wave files.
inline std::vector<int16_t> synth_tone(unsigned hz, int ms, int rate, double level = 0.5)
{
    if (ms <= 0 || rate <= 0)
        return {};
    const auto frames = static_cast<size_t>(int64_t(rate) * ms / 1000);
    std::vector<int16_t> out(frames);
    const size_t fade = std::min<size_t>(frames / 2, size_t(rate) * 5 / 1000); // 5 ms
    const double pi = 3.14159265358979323846;
    const double step = 2.0 * pi * double(hz) / double(rate);
    for (size_t i = 0; i < frames; ++i) {
        double gain = level;
        if (i < fade)
            gain *= double(i) / double(fade);
        else if (frames - i <= fade)
            gain *= double(frames - 1 - i) / double(fade);
        out[i] = static_cast<int16_t>(std::lround(32767.0 * gain * std::sin(step * double(i))));
    }
    return out;
}

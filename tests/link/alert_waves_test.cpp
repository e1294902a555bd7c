/*
 * Reads the pass and error alert sound files through libsndfile and checks their shape: mono,
 * total length, a 1000 Hz pitch counted from rising zero crossings, and which 100 ms slices are
 * loud. read_wave fills a Wave, and the two helpers measure it.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Wave {
    int rate = 0;
    int channels = 0;
    std::vector<short> samples;
};

Wave read_wave(const std::string& path)
{
    Wave w;
    SF_INFO info{};
    // When the file cannot be opened, the Wave comes back with rate 0 and no samples, and each
    // test's ASSERT_GT on the rate stops there.
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f)
        return w;
    w.rate = info.samplerate;
    w.channels = info.channels;
    w.samples.resize(size_t(info.frames) * size_t(info.channels));
    sf_readf_short(f, w.samples.data(), info.frames);
    sf_close(f);
    return w;
}

// Loudness of each 100 ms slice; sign changes of the whole.
std::vector<double> slice_rms(const Wave& w)
{
    std::vector<double> out;
    // At 48000 Hz a slice is 4800 samples. The loop condition drops any trailing part shorter than
    // a slice.
    const size_t slice = size_t(w.rate) / 10;
    for (size_t start = 0; start + slice <= w.samples.size(); start += slice) {
        double sum = 0;
        for (size_t i = start; i < start + slice; ++i)
            sum += double(w.samples[i]) * double(w.samples[i]);
        out.push_back(std::sqrt(sum / double(slice)));
    }
    return out;
}

// Each cycle of a tone gives one step from negative to non-negative, so 1000 Hz over 500 ms gives
// about 500.
int rising_crossings(const Wave& w)
{
    int n = 0;
    for (size_t i = 1; i < w.samples.size(); ++i)
        if (w.samples[i - 1] < 0 && w.samples[i] >= 0)
            ++n;
    return n;
}

TEST(AlertWaves, PassIsOne500msTone)
{
    const Wave w = read_wave(ALERT_WAVES_DIR "/pass.wav");
    ASSERT_GT(w.rate, 0);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.samples.size(), size_t(w.rate) / 2);
    EXPECT_NEAR(rising_crossings(w), 500, 2) << "1000 Hz";
    for (double rms : slice_rms(w))
        EXPECT_GT(rms, 1000);
}

TEST(AlertWaves, ErrorIsThree200msTonesWith200msGaps)
{
    const Wave w = read_wave(ALERT_WAVES_DIR "/error.wav");
    ASSERT_GT(w.rate, 0);
    EXPECT_EQ(w.channels, 1);
    // Three 200 ms tones and two 200 ms gaps make one second, which is rate samples in mono.
    EXPECT_EQ(w.samples.size(), size_t(w.rate));
    EXPECT_NEAR(rising_crossings(w), 600, 3) << "1000 Hz for 600 ms";
    const std::vector<double> rms = slice_rms(w);
    ASSERT_EQ(rms.size(), 10u);
    // Each tone or gap spans two 100 ms slices, and a slice whose RMS is above 1000 counts as
    // sounding.
    const bool sounding[10] = {true, true, false, false, true, true, false, false, true, true};
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(rms[i] > 1000, sounding[i]) << "slice " << i;
}

} // namespace

// Writes the two alert sounds that lie beside the program: pass.wav (one
// 500 ms tone) and error.wav (three 200 ms tones with 200 ms gaps), 1000 Hz.
#include "link/command_table.h"
#include "platform/tone_synth.h"

#include <sndfile.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Sample rate in Hz, used both to synthesize the tones and in the WAV header, so the two always
// agree.
constexpr int rate = 22050;

// Writes mono 16-bit PCM; returns false when the file cannot be opened or fewer frames are written
// than given.
bool write_wave(const std::string& path, const std::vector<int16_t>& samples)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) {
        // With no handle, a null argument makes libsndfile report the error of the failed open.
        std::fprintf(stderr, "%s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    // With one channel, a frame is one sample, so the frame count equals samples.size().
    const sf_count_t n = sf_writef_short(f, samples.data(), sf_count_t(samples.size()));
    const bool ok = n == sf_count_t(samples.size());
    sf_close(f);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];

    const std::vector<int16_t> pass = synth_tone(alert::tone_hz, alert::pass_ms, rate);

    std::vector<int16_t> error;
    const std::vector<int16_t> beep = synth_tone(alert::tone_hz, alert::error_ms, rate);
    // Silence length in samples, computed in size_t: a 200 ms gap gives 22050 * 200 / 1000 = 4410
    // zeros.
    const std::vector<int16_t> gap(size_t(rate) * alert::error_gap_ms / 1000, 0);
    // Gaps go only between tones, so three tones get two gaps.
    for (int i = 0; i < alert::error_tones; ++i) {
        if (i > 0)
            error.insert(error.end(), gap.begin(), gap.end());
        error.insert(error.end(), beep.begin(), beep.end());
    }

    // The && short-circuits: error.wav is not written if pass.wav fails.
    return write_wave(dir + "/pass.wav", pass) && write_wave(dir + "/error.wav", error) ? 0 : 1;
}

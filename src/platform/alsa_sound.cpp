#include "platform/alsa_sound.h"

#include "platform/tone_synth.h"

#include <alsa/asoundlib.h>
#include <sndfile.h>

#include <cerrno>
#include <cstdarg>
#include <vector>

namespace {

// ALSA reports its own errors on stderr; the program reports what matters itself.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

enum class Open { Ok, NoDevice, Failed };

class Pcm {
public:
    Open open(const QString& device, int channels, int rate)
    {
        const QByteArray name = device.toLocal8Bit();
        // Opened without blocking so that a busy device fails instead of hanging.
        const int err = snd_pcm_open(&pcm_, name.constData(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
        if (err < 0) {
            pcm_ = nullptr;
            return (err == -ENOENT || err == -ENODEV || err == -ENXIO) ? Open::NoDevice : Open::Failed;
        }
        if (snd_pcm_nonblock(pcm_, 0) < 0 ||
            snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(channels),
                               unsigned(rate), 1, 100000) < 0)
            return Open::Failed;
        return Open::Ok;
    }

    // Writes interleaved frames; false on an error that a restart cannot mend.
    bool write(const int16_t* data, size_t frames, int channels)
    {
        while (frames > 0) {
            snd_pcm_sframes_t n = snd_pcm_writei(pcm_, data, frames);
            if (n < 0) {
                // An underrun (EPIPE) or a suspend can be recovered once; anything else cannot.
                if (snd_pcm_recover(pcm_, int(n), 1) < 0)
                    return false;
                n = snd_pcm_writei(pcm_, data, frames);
                if (n < 0)
                    return false;
            }
            data += size_t(n) * size_t(channels);
            frames -= size_t(n);
        }
        return true;
    }

    // Blocks until everything written has played.
    bool drain() { return snd_pcm_drain(pcm_) >= 0; }

    ~Pcm()
    {
        if (pcm_)
            snd_pcm_close(pcm_);
    }

private:
    snd_pcm_t* pcm_ = nullptr;
};

} // namespace

AlsaSound::AlsaSound(QString device) : device_(std::move(device)) { snd_lib_error_set_handler(quiet_alsa); }

bool AlsaSound::tone(unsigned hz, int ms)
{
    if (hz == 0 || ms <= 0)
        return true;
    Pcm pcm;
    switch (pcm.open(device_, 1, tone_rate)) {
    case Open::NoDevice: return true; // like a PC without a speaker
    case Open::Failed: return false;
    case Open::Ok: break;
    }
    const std::vector<int16_t> samples = synth_tone(hz, ms, tone_rate);
    return pcm.write(samples.data(), samples.size(), 1) && pcm.drain();
}

void AlsaSound::play_wave(const QString& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    if (!file)
        return;
    if (info.channels >= 1 && info.channels <= 8 && info.samplerate > 0) {
        Pcm pcm;
        if (pcm.open(device_, info.channels, info.samplerate) == Open::Ok) {
            std::vector<int16_t> buf(size_t(4096) * size_t(info.channels));
            bool ok = true;
            for (;;) {
                const sf_count_t got = sf_readf_short(file, buf.data(), 4096);
                if (got <= 0)
                    break;
                if (!(ok = pcm.write(buf.data(), size_t(got), info.channels)))
                    break;
            }
            if (ok)
                pcm.drain();
        }
    }
    sf_close(file);
}

#pragma once
#include "platform/sound.h"

// Tones and wave files through an ALSA playback device.
class AlsaSound : public SoundOutput {
public:
    // `device` is an ALSA device name; "default" for the user's output.
    explicit AlsaSound(QString device = QStringLiteral("default"));

    bool tone(unsigned hz, int ms) override;
    void play_wave(const QString& path) override;

    static constexpr int tone_rate = 48000;

private:
    QString device_;
};

#pragma once
#include <QString>

// The program's sound output: tones for the alerts and, in the edition that
// offers it, the alert wave files. Both block until the sound has played.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Plays a tone of `hz` for `ms`. False only when a sound device exists but
    // failed to play; a machine without any sound device plays nothing and
    // that is no failure.
    virtual bool tone(unsigned hz, int ms) = 0;
    // Plays a wave file to its end; a missing or unplayable file plays nothing
    // and is not reported.
    virtual void play_wave(const QString& path) = 0;
};

#pragma once
#include "platform/sound.h"
#include "support/virtual_clock.h"

#include <QString>
#include <QStringList>

// Records the alerts in virtual time: a tone takes its length on the clock.
class RecordingSound : public SoundOutput {
public:
    explicit RecordingSound(VirtualClock& clock) : clock_(clock) {}

    // A sound device that exists but fails: every tone returns false.
    bool failing = false;
    // "<ms> tone <hz> <length>" and "<ms> wave <path>", with the time of the start.
    QStringList log;

    bool tone(unsigned hz, int ms) override
    {
        log << QStringLiteral("%1 tone %2 %3").arg(clock_.now_ms()).arg(hz).arg(ms);
        if (failing)
            return false;
        clock_.sleep_ms(ms);
        return true;
    }
    void play_wave(const QString& path) override { log << QStringLiteral("%1 wave %2").arg(clock_.now_ms()).arg(path); }

    // The log with times counted from the first sound.
    QStringList pattern() const
    {
        QStringList out;
        if (log.isEmpty())
            return out;
        const qint64 t0 = log.first().section(' ', 0, 0).toLongLong();
        for (const QString& line : log)
            out << QString::number(line.section(' ', 0, 0).toLongLong() - t0) + ' ' + line.section(' ', 1);
        return out;
    }

private:
    VirtualClock& clock_;
};

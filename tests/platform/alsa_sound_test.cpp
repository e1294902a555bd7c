/*
 * Tests AlsaSound on ALSA devices picked per test: a card that is absent, a file device that opens
 * but cannot be written, and file devices whose raw output is read back. tone should report
 * failure only when writing fails. play_wave should pass a WAV's frames through unchanged and stay
 * silent on files it cannot read.
 */
#include "platform/alsa_sound.h"
#include "support/qt_print.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <vector>

namespace {

// ALSA's file device: plays into a raw file through the null device.
QString file_device(const QString& path) { return QStringLiteral("file:FILE=%1,FORMAT=raw").arg(path); }

std::vector<int16_t> raw_samples(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    // The bytes are read as native-endian 16-bit samples; a trailing odd byte is dropped, and a
    // missing file gives no samples.
    std::vector<int16_t> out(size_t(bytes.size()) / 2);
    memcpy(out.data(), bytes.constData(), out.size() * 2);
    return out;
}

TEST(AlsaSound, NoSoundDevicePlaysNothingAndIsNoFailure)
{
    AlsaSound sound(QStringLiteral("hw:31")); // a card that is not there
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(sound.tone(1000, 500));
    sound.play_wave(QStringLiteral("/nonexistent/error.wav"));
    // A 500 ms tone returning in under 400 ms shows that the absent card does not hold up the
    // call.
    EXPECT_LT(t.elapsed(), 400);
}

TEST(AlsaSound, ADeviceThatFailsGivesFalse)
{
    // The device opens, but every write fails.
    AlsaSound sound(file_device(QStringLiteral("/proc/version")));
    EXPECT_FALSE(sound.tone(1000, 200));
}

TEST(AlsaSound, ToneIsTheFrequencyForTheLength)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("tone.raw"));
    AlsaSound sound(file_device(out));
    EXPECT_TRUE(sound.tone(1000, 200));
    const std::vector<int16_t> s = raw_samples(out);
    // 200 ms is a fifth of a second, so the output holds tone_rate / 5 samples.
    EXPECT_EQ(s.size(), size_t(AlsaSound::tone_rate) / 5);
    // The loop counts rising zero crossings: 1000 Hz for 0.2 s is 200 cycles, with 2 of slack for
    // the ends.
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        crossings += s[i - 1] < 0 && s[i] >= 0;
    EXPECT_NEAR(crossings, 200, 2);
    EXPECT_TRUE(sound.tone(0, 200)) << "frequency 0 plays nothing";
}

TEST(AlsaSound, WaveFileIsPlayedWholeAndABadOneIsIgnored)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("in.wav"));
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(wav.toLocal8Bit().constData(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    std::vector<int16_t> frames(2 * 10000);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = int16_t(i % 1000);
    // These are 10000 stereo frames, so 20000 interleaved samples.
    sf_writef_short(f, frames.data(), 10000);
    sf_close(f);

    const QString out = dir.filePath(QStringLiteral("wave.raw"));
    AlsaSound sound(file_device(out));
    sound.play_wave(wav);
    EXPECT_EQ(raw_samples(out), frames);

    const QString not_wave = dir.filePath(QStringLiteral("text.wav"));
    QFile t(not_wave);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("not a sound");
    t.close();
    const QString out2 = dir.filePath(QStringLiteral("none.raw"));
    AlsaSound sound2(file_device(out2));
    sound2.play_wave(not_wave);
    sound2.play_wave(dir.filePath(QStringLiteral("missing.wav")));
    // Neither the text file nor the missing one got as far as the device, so its output file never
    // appears.
    EXPECT_FALSE(QFile::exists(out2));
}

} // namespace

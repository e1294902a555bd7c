// The board's erase and blank checks: 0E (erase), 0A (calibration word and
// configuration word 1 back after an erase), 0F (program memory blank?) and
// 10 (EEPROM blank?).
#include "support/sim_board.h"

void SimBoard::erase_command(const QByteArray& message)
{
    const auto code = uint8_t(message[0]);
    switch (code) {
    case 0x0E:
        if (socket)
            socket->erase();
        reply(code, QByteArray(1, char(0x59)));
        break;
    case 0x0A: {
        const uint16_t cal = uint16_t((uint8_t(message[1]) << 8) | uint8_t(message[2]));
        const uint16_t word1 = uint16_t((uint8_t(message[3]) << 8) | uint8_t(message[4]));
        if (socket && restore_answer == 0x59) {
            socket->program_word(rom_size() - 1, cal);
            socket->program_config(0, word1);
        }
        reply(code, QByteArray(1, char(restore_answer)));
        break;
    }
    case 0x0F: {
        if (faults.endless_blank_ms > 0) {
            endless_progress();
            break;
        }
        // One progress byte 42 per 1024 words checked, then 59 (blank) or 4E.
        // A chip's factory calibration word is no part of the check.
        const int n = rom_size();
        const int checked = socket && socket->calibration ? n - 1 : n;
        bool blank = true;
        for (int i = 0; socket && i < checked && i < int(socket->rom.size()); ++i)
            blank = blank && socket->rom[size_t(i)] == socket->blank_word();
        for (int step = 0; step < n / 1024; ++step)
            send(QByteArray(1, char(0x42)), reply_delay_ms + 2 * step);
        reply(code, QByteArray(1, char(blank ? 0x59 : 0x4E)));
        break;
    }
    case 0x10: {
        bool blank = true;
        for (int i = 0; socket && i < eeprom_size() && i < int(socket->eeprom.size()); ++i)
            blank = blank && socket->eeprom[size_t(i)] == 0xFF;
        reply(code, QByteArray(1, char(blank ? 0x59 : 0x4E)));
        break;
    }
    default:
        break;
    }
}

void SimBoard::endless_progress()
{
    if (!machine_)
        return;
    send(QByteArray(1, char(0x42)));
    VirtualClock& clock = machine_->clock();
    progress_event_ = clock.schedule_us(clock.now_us() + int64_t(faults.endless_blank_ms) * 1000, [this] {
        progress_event_ = 0;
        endless_progress();
    });
}

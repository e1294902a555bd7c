/*
 * Keeps a constant table of programmer board models and looks rows up by a linear scan on
 * prog_type. An unknown number gets null from board_model and the longest idle time from
 * idle_release_ms.
 */
#include "catalogue/board_model.h"

namespace {

// The rows are listed in menu order, which board_models exposes as it stands. The table has static
// storage, so returned pointers never dangle.
constexpr BoardModel kModels[] = {
    {.prog_type = 1,
     .board_byte = 0x02,
     .socket_picture = true,
     .serial_eeproms = false,
     .firmware_file = nullptr,
     .icsp = true,
     .idle_release_ms = 10000,
     .development_board = false},
    {.prog_type = 2,
     .board_byte = 0x03,
     .socket_picture = true,
     .serial_eeproms = true,
     .firmware_file = "upmirren.hex",
     .icsp = true,
     .idle_release_ms = 10000,
     .development_board = false},
    {.prog_type = 3,
     .board_byte = 0x04,
     .socket_picture = false,
     .serial_eeproms = true,
     .firmware_file = "upsolan.hex",
     .icsp = true,
     .idle_release_ms = 10000,
     .development_board = false},
    // The development board: released soon after every command.
    {.prog_type = 4,
     .board_byte = 0x05,
     .socket_picture = false,
     .serial_eeproms = false,
     .firmware_file = "upbresk.hex",
     .icsp = false,
     .idle_release_ms = 500,
     .development_board = true},
};

// This equals the largest idle_release_ms in the table, and must follow it if a row changes.
constexpr int kLongestIdle = 10000;

} // namespace

const BoardModel* board_model(int32_t prog_type)
{
    for (const BoardModel& m : kModels)
        if (m.prog_type == prog_type)
            return &m;
    // Reached for any number absent from the table, for example 0 or 5.
    return nullptr;
}

// The span views the constant array directly; nothing is copied.
std::span<const BoardModel> board_models() { return kModels; }

int idle_release_ms(int32_t prog_type)
{
    const BoardModel* m = board_model(prog_type);
    return m ? m->idle_release_ms : kLongestIdle;
}

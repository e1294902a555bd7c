#include "catalogue/board_model.h"

namespace {

constexpr BoardModel kModels[] = {
    // prog_type, board byte, socket picture, serial EEPROMs, firmware file, ICSP, idle release, development board
    {1, 0x02, true, false, nullptr, true, 10000, false},
    {2, 0x03, true, true, "upmirren.hex", true, 10000, false},
    {3, 0x04, false, true, "upsolan.hex", true, 10000, false},
    // The development board: released soon after every command.
    {4, 0x05, false, false, "upbresk.hex", false, 500, true},
};

constexpr int kLongestIdle = 10000;

} // namespace

const BoardModel* board_model(int32_t prog_type)
{
    for (const BoardModel& m : kModels)
        if (m.prog_type == prog_type)
            return &m;
    return nullptr;
}

std::span<const BoardModel> board_models() { return kModels; }

int idle_release_ms(int32_t prog_type)
{
    const BoardModel* m = board_model(prog_type);
    return m ? m->idle_release_ms : kLongestIdle;
}

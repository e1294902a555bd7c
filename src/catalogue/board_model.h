#pragma once
#include <cstdint>
#include <span>

// What each programmer board model brings, by its prog_type number (the order
// of the model menu items). The catalogue build (data/CMakeLists.txt) lists the
// models with serial EEPROMs again; a test holds the two together.
struct BoardModel {
    int32_t prog_type;
    int board_byte;        // the model byte of its announcement "42" + two digits
    bool socket_picture;   // the socket picture and its menu switches
    bool serial_eeproms;   // programs serial EEPROMs
    // The firmware image file that the user places beside the program; null
    // for a board that takes no new firmware (no upgrade menu item).
    const char* firmware_file;
    bool icsp;             // in-circuit programming and the automatic run
    int idle_release_ms;   // how long the board may stay idle before the link releases it
    bool development_board; // failures that may be wiring add the board's jumper checklist
};

// The model a new installation starts with.
constexpr int32_t default_prog_type = 3;

// The row of a model number, or none for another number.
const BoardModel* board_model(int32_t prog_type);
// Every model, in menu order.
std::span<const BoardModel> board_models();
// A model number without a row waits as long as the boards that hold the link longest.
int idle_release_ms(int32_t prog_type);

#pragma once
#include "link/link_texts.h"

#include <cstdint>

// The texts that name a board model, a row for each row of the model table
// (catalogue/board_model.h); a test holds the two together.
struct ModelLines {
    int32_t prog_type;
    LinkText found;              // the search found it (the port name follows)
    LinkText chosen;             // chosen from the model menu
    LinkText connected;          // the model line: connected
    LinkText connected_by_reset; // the model line: connected after a reset
    LinkText failed;             // the model line: the connection failed
    LinkText closed;             // the model line: not connected
};

// The texts of a model number, or none for a number without a row.
const ModelLines* model_lines(int32_t prog_type);

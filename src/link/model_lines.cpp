/*
 * Maps a programmer model number to the texts that name that model, by a linear search of a fixed
 * table with one row for each of the models 1 to 4. The table is constant, so the returned pointer
 * points into it and stays valid for the program's life.
 */
#include "link/model_lines.h"

namespace {

constexpr ModelLines kLines[] = {
    {.prog_type = 1,
     .found = LinkText::Found1,
     .chosen = LinkText::ModelChosen1,
     .connected = LinkText::Connected1,
     .connected_by_reset = LinkText::ConnectedByReset1,
     .failed = LinkText::Failed1,
     .closed = LinkText::Closed1},
    {.prog_type = 2,
     .found = LinkText::Found2,
     .chosen = LinkText::ModelChosen2,
     .connected = LinkText::Connected2,
     .connected_by_reset = LinkText::ConnectedByReset2,
     .failed = LinkText::Failed2,
     .closed = LinkText::Closed2},
    {.prog_type = 3,
     .found = LinkText::Found3,
     .chosen = LinkText::ModelChosen3,
     .connected = LinkText::Connected3,
     .connected_by_reset = LinkText::ConnectedByReset3,
     .failed = LinkText::Failed3,
     .closed = LinkText::Closed3},
    {.prog_type = 4,
     .found = LinkText::Found4,
     .chosen = LinkText::ModelChosen4,
     .connected = LinkText::Connected4,
     .connected_by_reset = LinkText::ConnectedByReset4,
     .failed = LinkText::Failed4,
     .closed = LinkText::Closed4},
};

} // namespace

// A number without a row, such as 0 or 5, gives nullptr, so a caller must test the result before
// reading any text from it.
const ModelLines* model_lines(int32_t prog_type)
{
    for (const ModelLines& m : kLines)
        if (m.prog_type == prog_type)
            return &m;
    return nullptr;
}

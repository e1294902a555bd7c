// Each board model's description against the link: a board of that model is
// recognised by its own announcement, and the idle release waits as described.
#include "catalogue/board_model.h"
#include "link/board_search.h"
#include "link/model_lines.h"
#include "support/link_fixture.h"

#include <string>

void PrintTo(const BoardModel& m, std::ostream* os) { *os << "model " << m.prog_type; }

namespace {

class BoardModelRow : public testing::TestWithParam<BoardModel> {};

TEST_P(BoardModelRow, TheLinkKnowsTheBoard)
{
    const BoardModel& m = GetParam();
    LinkFixture f;
    f.board->model = m.prog_type;
    f.link.set_prog_type(m.prog_type);
    f.connect();
    EXPECT_EQ(f.link.idle_release_interval(), m.idle_release_ms);
    EXPECT_EQ(BoardSearch::model_of(Link::board_id_of(m.prog_type)), m.prog_type);
    // Every model has the texts that name it.
    EXPECT_NE(model_lines(m.prog_type), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EachModel, BoardModelRow, testing::ValuesIn(board_models().begin(), board_models().end()),
                         [](const testing::TestParamInfo<BoardModel>& info) {
                             return "Model" + std::to_string(info.param.prog_type);
                         });

} // namespace

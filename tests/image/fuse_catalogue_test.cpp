// The configuration-bit editor on chips of the shipped catalogue.
#include "image/fuse_editor.h"
#include "support/app_fixture.h"

namespace {

// Chooses a chip as the chip box does.
void choose(AppFixture& f, const char* chip)
{
    f.core.start_up();
    f.core.chip_selection.chip_text = QString::fromLatin1(chip);
    f.core.chip_selection.select_chip();
    ASSERT_EQ(f.core.image.chip().chip_bit, 3);
}

TEST(FuseCatalogue, Pic18F4550WithHsPllAndPllDivideBy5)
{
    AppFixture f;
    choose(f, "18F4550");
    f.core.editors.show_fuse_form = [](FuseEditor& editor) {
        const auto row = [&](const char* name) {
            for (size_t r = 0; r < editor.rows().size(); ++r)
                if (editor.rows()[r].name == QLatin1String(name))
                    return qsizetype(r);
            ADD_FAILURE() << name;
            return qsizetype(0);
        };
        EXPECT_EQ(editor.word_of_row(int(row("FOSC"))), 1);
        EXPECT_EQ(editor.word_of_row(int(row("PWRT"))), 2);
        EXPECT_EQ(editor.word_of_row(int(row("MCLRE"))), 3);
        editor.chosen[row("PLLDIV")] = QStringLiteral("5"); // 20 MHz crystal to the 4 MHz the PLL takes
        editor.chosen[row("FOSC")] = QStringLiteral("HSPLL_HS");
        return true;
    };
    f.core.editors.edit_fuses();
    // CONFIG1H = CE (oscillator switch-over and fail-safe monitor on, HSPLL_HS),
    // CONFIG1L = 3C (USB clock from the PLL / 2, CPUDIV OSC4_PLL6, PLLDIV 5):
    // the datasheet's word CE3C.
    EXPECT_EQ(f.core.image.lab_fuse(1), QStringLiteral("0xCE3C"));
}

} // namespace

#pragma once
#include "production/production_texts.h"

struct Context;
class Counters;
class Exchanges;
struct ProgramOptions;
class SerialStep;

// Where Program and the automatic run count a chip differently.
struct ChipCountStyle {
    // The failure action comes before the no-option box.
    bool alert_no_option;
    ProductionText target_caption;
    ProductionText target_text;
    // The pass sound announces the target box.
    bool sound_with_target_box;
    // The success box when the target is not reached, unless no_success_box is ticked.
    bool success_box;
};
inline constexpr ChipCountStyle program_counting{.alert_no_option = false,
                                                 .target_caption = ProductionText::TargetReachedCaption,
                                                 .target_text = ProductionText::TargetReachedText,
                                                 .sound_with_target_box = false,
                                                 .success_box = true};
inline constexpr ChipCountStyle auto_run_counting{.alert_no_option = true,
                                                  .target_caption = ProductionText::AutoTargetCaption,
                                                  .target_text = ProductionText::AutoTargetText,
                                                  .sound_with_target_box = true,
                                                  .success_box = false};

// The option test before a chip is programmed, and the count after it.
class ChipCount {
public:
    ChipCount(Context& ctx, Exchanges& ex, Counters& counters, SerialStep& serial, const ChipCountStyle& style);

    // True when one of the options a chip starts with is on; else the
    // no-option box.
    bool options_ticked(const ProgramOptions& options);
    // A passed chip: the next pass count, the target box when it is reached
    // (else the style's success box), the count written, the serial-number step.
    void passed();
    // A failed chip.
    void failed();

private:
    Context& ctx_;
    Exchanges& ex_;
    Counters& counters_;
    SerialStep& serial_;
    const ChipCountStyle& style_;
};

#pragma once
#include <QString>

struct Context;
struct ProductionState;

// The counter step: the count that follows a counter's caption. The count is
// read as the caption's last four characters, plus one, written with at least
// four digits: ... 9999, then 10000, whose last four characters read 0000, so
// that 0001 follows it. Every caption holds digits there (the start captions,
// this step and the checked preset write only digits).
QString count_chip(const QString& caption);

// The pass, fail and target counters of the main window's counter panel, kept
// in ProductionState as their captions.
class Counters {
public:
    // Puts the start captions in place: pass and fail 0000, target 9999.
    Counters(Context& ctx, ProductionState& state);

    // The count after the pass count; set_pass writes it into the caption.
    QString next_pass() const;
    void set_pass(const QString& count);
    // Counts a failed chip.
    void count_fail();
    // A pass count that equals the target's last four characters as text:
    // 0000 is never reached, and 10000 does not reach 0000.
    bool target_reached(const QString& count) const;

    // The reset button Button7: pass and fail back to 0000, the target as it is.
    void reset_counters();

    // OK of the preset window Tprog_name, with its two fields: each must be up
    // to four digits 0-9 (the key filter lets no other key in, and this check
    // also catches pasted text). Otherwise the digits-only message is shown,
    // nothing changes and false is returned: the window stays open. Else the
    // target and the pass count become the fields zero-padded to four digits
    // (empty gives 0000); the fail count stays.
    bool preset(const QString& target, const QString& pass);
    // What the key filter of the preset fields lets through: digits and Backspace.
    static bool preset_key_passes(QChar key);
    // Tells the user that only digits go into the preset fields.
    void digits_only_message();

private:
    Context& ctx_;
    ProductionState& state_;
};

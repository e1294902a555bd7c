/*
 * Keeps the pass, fail and target counts as captions in ProductionState, each being the edition's
 * prefix followed by a count of at least four digits. count_chip steps a caption's count. Each
 * method that changes a caption afterwards calls ctx_.ui.sync so the panel shows the change; the
 * constructor only sets the start captions.
 */
#include "production/counters.h"

#include "platform/ui.h"
#include "production/production_state.h"
#include "production/production_texts.h"
#include "state/context.h"
#include "state/edition.h"

#include <algorithm>

namespace {

const QString kZero = QStringLiteral("0000");

bool is_count(const QString& text)
{
    // Empty text passes this test, and preset pads it to 0000. Only the ASCII digits 0 to 9 count,
    // so other Unicode digits are refused.
    return text.size() <= 4 && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString count_chip(const QString& caption)
{
    // QString::toInt gives 0 when the text is not a number. For a caption ending 0041 the result
    // is 42, written as 0042.
    const int v = caption.right(4).toInt() + 1;
    return QString::number(v).rightJustified(4, u'0');
}

Counters::Counters(Context& ctx, ProductionState& state) : ctx_(ctx), state_(state)
{
    state_.lab_pass = ctx_.ed.t(ProductionText::PassPrefix) + kZero;
    state_.lab_error = ctx_.ed.t(ProductionText::FailPrefix) + kZero;
    state_.Lab_aim = ctx_.ed.t(ProductionText::TargetPrefix) + QStringLiteral("9999");
}

QString Counters::next_pass() const { return count_chip(state_.lab_pass); }

void Counters::set_pass(const QString& count)
{
    state_.lab_pass = ctx_.ed.t(ProductionText::PassPrefix) + count;
    ctx_.ui.sync();
}

void Counters::count_fail()
{
    state_.lab_error = ctx_.ed.t(ProductionText::FailPrefix) + count_chip(state_.lab_error);
    ctx_.ui.sync();
}

bool Counters::target_reached(const QString& count) const { return count == state_.Lab_aim.right(4); }

void Counters::reset_counters()
{
    state_.lab_pass = ctx_.ed.t(ProductionText::PassPrefix) + kZero;
    state_.lab_error = ctx_.ed.t(ProductionText::FailPrefix) + kZero;
    ctx_.ui.sync();
}

bool Counters::preset(const QString& target, const QString& pass)
{
    // A letter in a count would break the next count and repeat serial numbers.
    if (!is_count(target) || !is_count(pass)) {
        digits_only_message();
        return false;
    }
    // rightJustified only pads here and never cuts, because is_count has already limited each
    // field to four characters: 7 becomes 0007.
    state_.Lab_aim = ctx_.ed.t(ProductionText::TargetPrefix) + target.rightJustified(4, u'0');
    state_.lab_pass = ctx_.ed.t(ProductionText::PassPrefix) + pass.rightJustified(4, u'0');
    ctx_.ui.sync();
    return true;
}

bool Counters::preset_key_passes(QChar key) { return key == QChar(8) || (key >= u'0' && key <= u'9'); }

void Counters::digits_only_message()
{
    ctx_.ui.message(ctx_.ed.t(ProductionText::DigitsOnlyCaption), ctx_.ed.t(ProductionText::DigitsOnlyText),
                    MsgIcon::None);
}

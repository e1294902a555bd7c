/*
 * Checks how BoardCommand admits a command on a connected simulated link. The fixture's admission
 * callbacks write their names into ran, so each case shows which checks ran and in what order, and
 * whether collect mode began. After the command is destroyed, each case also checks whether the
 * closing "host 01" was sent and whether busy was left as it was found.
 */
#include "link/board_command.h"
#include "support/link_fixture.h"

namespace {

// Which check of the admission refuses, if any.
enum class Refusal { None, Busy, Option, Link, PreCheck, Record };

struct AdmissionCase {
    const char* name;
    Refusal refusal;
    QStringList ran; // the command's own checks, in the order they ran
    int messages;    // boxes the admission itself showed
};

// A connected link; the command's checks log themselves.
struct AdmissionFixture : LinkFixture {
    AdmissionFixture() { connect(); }

    // Builds an Admission whose option and pre-check callbacks pass unless that check is the
    // refusal asked for. Its refuse_record callback returns true, which refuses, only for
    // Refusal::Record.
    Admission admission(Refusal refusal)
    {
        Admission a;
        a.option_test = [this, refusal] {
            ran << QStringLiteral("option");
            return refusal != Refusal::Option;
        };
        a.before_not_connected = [this] { ran << QStringLiteral("alert"); };
        a.pre_check = [this, refusal] {
            ran << QStringLiteral("pre-check");
            return refusal != Refusal::PreCheck;
        };
        a.refuse_record = [this, refusal] {
            ran << QStringLiteral("record");
            return refusal == Refusal::Record;
        };
        return a;
    }

    bool sent_01() const { return machine.transcript.contains(QStringLiteral("host 01")); }
    QStringList ran;
};

} // namespace

TEST(BoardCommand, ChecksRunInOrderAndTheFirstRefusalEndsTheCommandWithNothingSent)
{
    // Busy refuses before any check runs. A down link is noticed after the option check: it logs
    // the alert, shows one box and stops before the pre-check.
    const AdmissionCase cases[] = {
        {"admitted", Refusal::None, {"option", "pre-check", "record"}, 0},
        {"busy", Refusal::Busy, {}, 0},
        {"no option", Refusal::Option, {"option"}, 0},
        {"link down", Refusal::Link, {"option", "alert"}, 1},
        {"pre-check", Refusal::PreCheck, {"option", "pre-check"}, 0},
        {"record", Refusal::Record, {"option", "pre-check", "record"}, 0},
    };
    for (const AdmissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        AdmissionFixture f;
        if (c.refusal == Refusal::Link)
            f.link_down();
        f.ctx.busy = c.refusal == Refusal::Busy;
        {
            // The command lives only in this block, so the checks after the block see what its
            // destructor did.
            BoardCommand command(f.ctx, f.link, f.admission(c.refusal));
            EXPECT_EQ(bool(command), c.refusal == Refusal::None);
            EXPECT_EQ(f.link.collecting(), c.refusal == Refusal::None) << "collect mode only once admitted";
            EXPECT_EQ(f.ran, c.ran);
            EXPECT_EQ(int(f.ui.messages.size()), c.messages);
        }
        EXPECT_EQ(f.sent_01(), c.refusal == Refusal::None) << "the closing step only after collect mode";
        EXPECT_EQ(f.ctx.busy, c.refusal == Refusal::Busy) << "busy left to whoever held it";
    }
}

TEST(BoardCommand, WithoutCollectModeTheCommandSwitchesItOnItself)
{
    AdmissionFixture f;
    Admission a;
    // With collect off, the constructor admits the command without entering collect mode, and
    // collect() enters it later. The destructor still sends the closing step.
    a.collect = false;
    {
        BoardCommand command(f.ctx, f.link, a);
        ASSERT_TRUE(command);
        EXPECT_FALSE(f.link.collecting());
        command.collect();
        EXPECT_TRUE(f.link.collecting());
    }
    EXPECT_TRUE(f.sent_01());
    EXPECT_FALSE(f.ctx.busy);
}

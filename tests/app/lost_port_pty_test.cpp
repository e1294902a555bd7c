#include "app/app_core.h"
#include "link/link_texts.h"
#include "platform/file_stamp.h"
#include "platform/qt_clock.h"
#include "platform/qt_serial_port.h"
#include "platform/sound.h"
#include "state/edition.h"
#include "support/cpu_time.h"
#include "support/pty.h"
#include "support/pty_board.h"
#include "support/recording_ui.h"
#include "support/sim_board.h"
#include "support/test_chip.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

const Edition& chinese_edition();

namespace {

class NoSound : public SoundOutput {
public:
    bool tone(unsigned, int) override { return true; }
    void play_wave(const QString&) override {}
};

// The whole program without its window, in real time, on the near end of a
// pseudo-terminal whose far end the simulated board serves from a thread of
// its own; the link is up. The adapter is pulled (the far end closed) a
// moment after the board has read a given command, or at once.
struct PtyProgram {
    explicit PtyProgram(const std::function<void(SimMachine&, SimBoard&)>& prepare) : board(pty.master, prepare)
    {
        choose_test_chip(core.chip_selection.rec, core.image, 2, 1024, 64);
        core.link.set_comm_name(pty.slave_name); // a path: code and tests only
        core.link.set_prog_type(3);
        board.on_read = [this](const QByteArray& bytes) {
            if (pull_after >= 0 && !bytes.isEmpty() && bytes.at(0) == char(pull_after.load()))
                read_at = since.elapsed();
        };
        since.start();
    }

    bool connect()
    {
        if (!pty.ok || !port.open(core.link.comm_name()))
            return false;
        core.link.start_watchdog();
        board.start();
        run_for(3000, [this] { return core.link.connected(); });
        return core.link.connected();
    }

    // Pulls the adapter 100 ms after the board has read `code`, from the
    // message loop of whatever runs then.
    void pull_after_read_of(int code)
    {
        pull_after = code;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [this] {
            if (pulled_at < 0 && read_at >= 0 && since.elapsed() - read_at >= 100)
                pull();
            // An automatic run that missed the loss would wait for ever: the
            // user stops it.
            if (pulled_at >= 0 && since.elapsed() - pulled_at >= 2500 && core.autoprog.running()) {
                watch.stop();
                core.autoprog.start_stop_automatic_run();
            }
        });
        watch.start();
    }
    void pull()
    {
        board.stop();
        pty.hang_up();
        pulled_at = since.elapsed();
    }

    void run_for(qint64 ms, const std::function<bool()>& done = [] { return false; })
    {
        const qint64 until = since.elapsed() + ms;
        while (!done() && since.elapsed() < until) {
            clock.wait_ms(10);
            clock.process_events();
        }
    }

    Pty pty;
    QtClock clock;
    RecordingUi ui;
    QtSerialPort port;
    QtPortLister lister;
    NoSound sound;
    DiskFileStamps stamps;
    AppCore core{clock, ui, chinese_edition(), port, lister, sound, stamps, QString()};
    PtyBoard board;

    QElapsedTimer since;
    QTimer watch;
    std::atomic<int> pull_after{-1};
    std::atomic<qint64> read_at{-1}; // when the board read that command (ms)
    qint64 pulled_at = -1;
};

// The adapter pulled while the program only reads: idle with the port open,
// while a command waits for a reply, and while the automatic run waits for
// a chip. The loss is noticed at once (well within half a second): the idle
// port is released without a box, the command and the run each end with the
// one receive error. Nothing spins afterwards: the 2 s after it cost less
// than 100 ms of CPU. Each case runs with Qt's errors acted on, and not
// acted on, as on a Qt that reports nothing for a hung-up line.
struct PullCase {
    const char* name;
    std::function<void(SimMachine&, SimBoard&)> prepare; // on the board's thread
    int pull_after;                                      // the command read before the pull; -1: at once
    std::function<void(AppCore&)> run;
    bool box;
};

const PullCase pull_cases[] = {
    {"Idle", {}, -1, {}, false},
    {"AReplyWait", [](SimMachine&, SimBoard& b) { b.fault(0x04, SimBoard::Kind::NoReply); }, 0x04,
     [](AppCore& core) { core.chip_commands.blank_check(); }, true},
    {"TheAutomaticRunsChipWait", [](SimMachine&, SimBoard& b) { b.socket.reset(); }, 0x12,
     [](AppCore& core) { core.autoprog.start_stop_automatic_run(); }, true},
};

class LostPortOnARealPort : public testing::TestWithParam<std::tuple<const PullCase*, bool>> {};

TEST_P(LostPortOnARealPort, APulledAdapterIsNoticedWhileTheProgramOnlyReads)
{
    const auto [c, heed_qt_errors] = GetParam();
    PtyProgram p(c->prepare);
    p.port.heed_qt_errors(heed_qt_errors);
    // The automatic mode switched on; its notes are not this test's boxes.
    p.core.autoprog.toggle_automatic_mode();
    p.ui.messages.clear();
    ASSERT_TRUE(p.connect());
    if (c->run == nullptr) {
        p.run_for(50);
        p.pull();
    } else {
        p.pull_after_read_of(c->pull_after);
    }
    qint64 box_at = -1;
    p.ui.on_message = [&](const RecordingUi::Message&) {
        if (box_at < 0)
            box_at = p.since.elapsed();
    };
    if (c->run)
        c->run(p.core);
    p.watch.stop();
    ASSERT_GE(p.pulled_at, 0) << p.ui.message_texts().join(" | ").toStdString();
    const qint64 ended_at = p.since.elapsed();
    qint64 noticed_at = -1;
    p.run_for(p.pulled_at + 2000 - p.since.elapsed(), [&] {
        if (c->box ? box_at >= 0 : !p.port.is_open())
            noticed_at = c->box ? box_at : p.since.elapsed();
        return noticed_at >= 0;
    });
    const double cpu_at_notice = process_cpu_ms();
    p.run_for(2000);

    EXPECT_GE(noticed_at, 0) << "never noticed";
    if (noticed_at >= 0) {
        EXPECT_LT(noticed_at - p.pulled_at, 500) << "noticed late";
    }
    EXPECT_LT(process_cpu_ms() - cpu_at_notice, 100.0) << "the message loop spins";
    if (c->box) {
        EXPECT_EQ(p.ui.messages.size(), 1u) << p.ui.message_texts().join(" | ").toStdString();
        if (!p.ui.messages.empty()) {
            EXPECT_TRUE(p.ui.messages[0].text.startsWith(p.core.ctx.ed.t(LinkText::ReceiveError)));
        }
        EXPECT_LT(ended_at - p.pulled_at, 1000) << "it ends at once";
    } else {
        EXPECT_TRUE(p.ui.messages.empty()) << p.ui.message_texts().join(" | ").toStdString();
    }
    EXPECT_FALSE(p.port.is_open());
    EXPECT_TRUE(p.core.link.port_released()) << "the next command reopens it";
    EXPECT_FALSE(p.core.link.watchdog_armed());
    EXPECT_FALSE(p.core.autoprog.running());
    EXPECT_FALSE(p.core.ctx.busy);
}

INSTANTIATE_TEST_SUITE_P(Pulls, LostPortOnARealPort, testing::Combine(testing::ValuesIn([] {
                                                                          std::vector<const PullCase*> all;
                                                                          for (const auto& c : pull_cases)
                                                                              all.push_back(&c);
                                                                          return all;
                                                                      }()),
                                                                      testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<const PullCase*, bool>>& info) {
                             return std::string(std::get<0>(info.param)->name) +
                                    (std::get<1>(info.param) ? "_QtErrorsHeeded" : "_QtErrorsIgnored");
                         });

} // namespace

/*
 * Tests the main window through its real Qt widgets, which each test finds by object name, against
 * a simulated PC. Each test builds a TForm1 either from an edition, a temporary folder and the
 * seams of a SimulatedPc, or through a SimulatedWindow that also has a connected simulated board.
 * It then drives the window with clicks, typed keys, shortcuts or direct writes to core() followed
 * by sync(). Finally it checks the widgets, the core model, the wire transcript or the recorded
 * message boxes. Every test that builds its TForm1 directly sets ctx.app_closing before that
 * window is destroyed.
 */
#include "app/app_texts.h"
#include "app/main_window.h"
#include "app/qt_dialogs.h"
#include "support/window_fixture.h"
#include "app/texts_en/texts_en.h"
#include "app/texts_zh/texts_zh.h"
#include "support/qt_print.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTest>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Both windows share one folder, and each block ends by destroying its window, so the English
// window starts only after the Chinese one is gone.
TEST(MainWindow, EachEditionShowsItsOwnTexts)
{
    QTemporaryDir dir;
    SimulatedPc pc;
    {
        TForm1 w(chinese_edition(), dir.path(), pc.seams());
        w.show();
        // Before any file is loaded, the title holds only the program name and version, followed
        // by two spaces.
        EXPECT_EQ(w.windowTitle(), QStringLiteral("TORVA-PROG V2.37  ")) << "no file yet";
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label12"))->text(),
                  QStringLiteral("温馨提示:当编程器出现异常时,请执行硬件升级(90%的异常都能通过升级修复),参照[帮助]菜单下[硬件升级方法]"));
        EXPECT_EQ(w.findChild<QAbstractButton*>(QStringLiteral("Button10"))->text(), QStringLiteral("自动编程"));
        w.core().ctx.app_closing = true;
    }
    {
        TForm1 w(english_edition(), dir.path(), pc.seams());
        w.show();
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label12"))->text(),
                  QStringLiteral("Tip:  When programmer is abnormal,select menu [Option]->[Download operating "
                                 "System],mosr of problems can be solved."));
        EXPECT_EQ(w.findChild<QAbstractButton*>(QStringLiteral("Button10"))->text(), QStringLiteral("Auto Program"));
        w.core().ctx.app_closing = true;
    }
}

} // namespace

namespace {

TEST(MainWindowChipBoxes, CodeSetTextRunsNoHandlerAndTypingRunsTheLookup)
{
    ProgramDir program;
    SimulatedPc pc;
    TForm1 w(english_edition(), program.dir.path(), pc.seams());
    w.core().ctx.app_closing = true;
    auto* chip_box = w.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    auto* family_box = w.findChild<QComboBox*>(QStringLiteral("ComboBox2"));
    ASSERT_TRUE(chip_box && family_box);
    auto& sel = w.core().chip_selection;
    int lookups = 0;
    // The original step is copied before clrbuffer is replaced, so the wrapper can count each
    // lookup and still run it; calling sel.clrbuffer inside the lambda would recurse into itself.
    const auto layout = sel.clrbuffer;
    sel.clrbuffer = [&] {
        ++lookups;
        layout();
    };

    // Text and list set from code: no change handler runs, and the text stays.
    sel.family_text = QStringLiteral("PIC 14bit MCU");
    sel.family_index = 1;
    sel.chip_items = QStringList{QStringLiteral("12F629"), QStringLiteral("12F675")};
    sel.chip_text = QStringLiteral("16F84A");
    // sync() pushes the model into the boxes; the zero count shows that text and list written by
    // code fire no change handler, and refilling the list keeps the edit text.
    w.sync();
    EXPECT_EQ(lookups, 0);
    EXPECT_EQ(chip_box->currentText(), QStringLiteral("16F84A")) << "refilling the list keeps the text";
    EXPECT_EQ(chip_box->count(), 2);
    EXPECT_EQ(family_box->currentText(), QStringLiteral("PIC 14bit MCU"));

    // Every keystroke is a change and runs the lookup; Return changes nothing.
    chip_box->lineEdit()->selectAll();
    // selectAll makes the typed text replace "16F84A"; each of the four characters is a separate
    // edit, so the lookup runs four times and chip_text ends as "12f6".
    QTest::keyClicks(chip_box->lineEdit(), QStringLiteral("12f6"));
    EXPECT_EQ(lookups, 4);
    EXPECT_EQ(sel.chip_text, QStringLiteral("12f6"));
    // Return would normally make an editable QComboBox act on its text; here it must neither run a
    // lookup nor alter the text.
    QTest::keyClick(chip_box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(lookups, 4);
    EXPECT_EQ(chip_box->currentText(), QStringLiteral("12f6"));
}

TEST(MainWindowChipBoxes, SerialEepromsForAModelWithoutThemMoveTheFamilyToAllChips)
{
    ProgramDir program;
    SimulatedPc pc;
    TForm1 w(english_edition(), program.dir.path(), pc.seams());
    w.core().ctx.app_closing = true;
    // Programmer model 4 is the model under test, whose family list lacks the serial EEPROMs.
    w.core().link.set_prog_type(4);
    auto* family_box = w.findChild<QComboBox*>(QStringLiteral("ComboBox2"));
    auto* chip_box = w.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    // Picking index 3 goes through the same change signal as a user's pick; the window moves on to
    // index 4, "All Chip", with 16F877A chosen and a ROM size of 8192.
    family_box->setCurrentIndex(3); // as the user picks it from the list
    EXPECT_EQ(family_box->currentIndex(), 4);
    EXPECT_EQ(family_box->currentText(), QStringLiteral("All Chip"));
    EXPECT_EQ(chip_box->currentText(), QStringLiteral("16F877A"));
    EXPECT_EQ(w.core().chip_selection.rec.rom_size, 8192);
}

// The chip typed into the chip box is shown from the grid's first row, whether
// its grid has as many rows as the last chip's, fewer or more.
TEST(MainWindowChipBoxes, AChipChangeShowsTheGridFromItsTopRow)
{
    struct Change {
        const char* from;
        const char* to;
    };
    // The three pairs cover the new chip's grid having the same number of rows as the old one,
    // fewer, or more.
    const Change changes[] = {
        {"16F877A", "16F876A"}, // the same size
        {"16F877A", "16F628A"}, // fewer rows
        {"16F628A", "16F877A"}, // more rows
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        // A new folder, PC and window for each case keep one case's scroll state out of the next.
        ProgramDir program;
        SimulatedPc pc;
        TForm1 w(english_edition(), program.dir.path(), pc.seams());
        w.core().ctx.app_closing = true;
        w.show();
        // rowAt() and the scroll bar depend on the view's real geometry, which exists only once
        // the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        auto* chip_box = w.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        auto* grid = w.findChild<QTableView*>(QStringLiteral("StringGrid1"));
        ASSERT_TRUE(chip_box && grid);
        chip_box->setEditText(QString::fromLatin1(c.from));
        ASSERT_EQ(w.core().chip_selection.chip_text, QString::fromLatin1(c.from));
        // The view handles the model change in the event loop, so events are processed before
        // scrolling and before each check.
        QApplication::processEvents();
        grid->scrollToBottom();
        QApplication::processEvents();
        // Without this guard the top-row check after the change could pass only because the view
        // had never scrolled.
        ASSERT_GT(grid->rowAt(0), 0);

        chip_box->setEditText(QString::fromLatin1(c.to));
        QApplication::processEvents();
        // Matching row counts show the grid now holds the new chip's image before its scroll
        // position is judged.
        ASSERT_EQ(grid->model()->rowCount(), w.core().image.row_count());
        EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
        EXPECT_EQ(grid->rowAt(0), 0);
    }
}

TEST(MainWindowPortBox, ATypedNameIsKeptAndSaved)
{
    ProgramDir program;
    SimulatedPc pc;
    TForm1 w(english_edition(), program.dir.path(), pc.seams());
    w.core().ctx.app_closing = true;
    auto* port_box = w.findChild<QComboBox*>(QStringLiteral("cmbbxcomnum"));
    ASSERT_NE(port_box, nullptr);
    port_box->lineEdit()->selectAll();
    // The name is not in the port list; the later sync() must leave it in the box and have it
    // copied to board_search.port_text.
    QTest::keyClicks(port_box->lineEdit(), QStringLiteral("ttyX9"));
    w.sync();
    EXPECT_EQ(port_box->currentText(), QStringLiteral("ttyX9"));
    EXPECT_EQ(w.core().board_search.port_text, QStringLiteral("ttyX9"));
}

TEST(MainWindowRunningCommand, GreysWhatWouldChangeTheChipOrTheLinkAndRestoresIt)
{
    ProgramDir program;
    SimulatedPc pc;
    TForm1 w(chinese_edition(), program.dir.path(), pc.seams());
    w.core().ctx.app_closing = true;
    auto* chip_box = w.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    auto* family_box = w.findChild<QComboBox*>(QStringLiteral("ComboBox2"));
    auto* port_box = w.findChild<QComboBox*>(QStringLiteral("cmbbxcomnum"));
    ASSERT_TRUE(chip_box && family_box && port_box);
    // Both actions are found by their texts in the current edition, searching every menu of the
    // menu bar.
    QAction* icsp = nullptr;
    QAction* mute = nullptr;
    for (QAction* menu : w.menuBar()->actions())
        for (QAction* a : menu->menu()->actions()) {
            if (a->text() == w.core().ctx.ed.t(AppText::MenuIcspMode))
                icsp = a;
            if (a->text() == w.core().ctx.ed.t(AppText::MenuMute))
                mute = a;
        }
    ASSERT_TRUE(icsp && mute);
    Controls& c = w.core().ctx.controls;

    // Running both values shows that, after the command, the ICSP item goes back to what the
    // selection allowed rather than simply being enabled.
    for (bool icsp_allowed : {true, false}) {
        c.N_ICSP.enabled = icsp_allowed; // as the selection set it
        w.core().ctx.command_running = true;
        w.sync();
        for (QWidget* box : {static_cast<QWidget*>(chip_box), static_cast<QWidget*>(family_box),
                             static_cast<QWidget*>(port_box)})
            EXPECT_FALSE(box->isEnabled());
        EXPECT_FALSE(icsp->isEnabled());
        EXPECT_TRUE(mute->isEnabled()) << "switches that change nothing under the command stay";

        w.core().ctx.command_running = false;
        w.sync();
        EXPECT_TRUE(chip_box->isEnabled());
        EXPECT_TRUE(family_box->isEnabled());
        EXPECT_TRUE(port_box->isEnabled());
        EXPECT_EQ(icsp->isEnabled(), icsp_allowed);
    }
}

} // namespace

namespace {

// Texts from outside (a board's version bytes, a file name, the settings file's
// port name) are shown as the characters they are, never as markup.
TEST(MainWindowTexts, BoxesAndStatusFieldsShowMarkupAsCharacters)
{
    QTemporaryDir dir;
    SimulatedPc pc;
    // Real Qt boxes are used here instead of the scripted ones, so the format of each message box
    // can be read back.
    QtDialogs qt_dialogs; // the programs' own boxes
    TForm1 w(chinese_edition(), dir.path(),
             Seams{.clock = pc.clock,
                   .port = pc.machine,
                   .lister = pc.machine,
                   .sound = pc.sound,
                   .stamps = pc.stamps,
                   .dialogs = qt_dialogs});
    // The parent can be set only after the window exists, and the seams have to be handed in
    // before that.
    qt_dialogs.parent = &w;
    w.core().ctx.app_closing = true;
    // The text carries HTML tags; it must come back unchanged and in plain-text format.
    const QString version = QStringLiteral("当前编程器硬件版本:<b>V2</b><img src=x>");

    struct Seen {
        Qt::TextFormat format = Qt::AutoText;
        QString text;
    };
    // Reads the box the call opens and closes it with its default button.
    auto seen_in_box = [](const std::function<void()>& open) {
        Seen seen;
        // The call in open() blocks in the modal box's own event loop, so this zero-delay timer
        // fires while the box is showing; it finds the visible QMessageBox, records it and closes
        // it with done(), which lets open() return.
        QTimer::singleShot(0, [&] {
            QMessageBox* box = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(top); b && b->isVisible())
                    box = b;
            ASSERT_NE(box, nullptr);
            seen.format = box->textFormat();
            seen.text = box->text();
            box->done(QMessageBox::No);
        });
        open();
        return seen;
    };
    // The three kinds of box the window opens: a message, a question and an error report.
    const std::function<void()> boxes[] = {
        [&] { w.message(QStringLiteral("硬件版本"), version, MsgIcon::None); },
        [&] { w.question(QStringLiteral("提示"), version); },
        [&] { w.error_report(version); },
    };
    for (const auto& open : boxes) {
        const Seen seen = seen_in_box(open);
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_EQ(seen.text, version);
    }

    // These setters fill Label5, Label10 and Label11; each label must use the plain-text format,
    // whatever text it is given.
    w.set_port_label(QStringLiteral("<b>COM9</b>"));
    w.set_model_line(version);
    w.set_status(version);
    for (const char* name : {"Label5", "Label10", "Label11"}) {
        auto* label = w.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
    }
}

TEST(MainWindowSeams, TheResetKeyRestartsTheSimulatedBoardInVirtualTime)
{
    SimulatedWindow sw(english_edition());
    ASSERT_TRUE(sw.w->core().link.connected());
    // The first reset comes from the connection made when the window was built.
    EXPECT_EQ(sw.board->resets, 1);
    // Clearing the transcript leaves only the traffic of the reset for the comparison below.
    sw.pc.machine.clear_transcript();

    QTest::keyClick(sw.w.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(sw.w->core().link.connected()) << "down until the board answers again";
    // Running the virtual clock for 100 lets the reopen, the board's announcement and the
    // handshake finish without any real waiting.
    sw.pc.clock.run_for(100);

    EXPECT_EQ(sw.pc.machine.transcript,
              (QStringList{"dtr 0", "close", "open ttyUSB0", "dtr 1", "board 4204", "host 50", "board 50"}));
    EXPECT_TRUE(sw.w->core().link.connected());
    EXPECT_EQ(sw.board->resets, 2);
    EXPECT_TRUE(sw.pc.boxes.messages.empty());
}

TEST(MainWindowSeams, TheLoadKeyTakesTheFileTheScriptedDialogChooses)
{
    SimulatedWindow sw(english_edition());
    const QString file = QDir(sw.program.dir.path()).filePath(QStringLiteral("blink.hex"));
    QFile hex(file);
    ASSERT_TRUE(hex.open(QIODevice::WriteOnly));
    // One Intel HEX data record of two bytes at address 0, 01 then 30, followed by the end-of-file
    // record; the first ROM cell reads "3001" because the low byte comes first.
    hex.write(":020000000130CD\r\n:00000001FF\r\n");
    hex.close();
    sw.pc.boxes.open_answers.push_back(file);

    QTest::keyClick(sw.w.get(), Qt::Key_I, Qt::ControlModifier);

    EXPECT_EQ(sw.pc.boxes.log.first(), QStringLiteral("open-dialog"));
    EXPECT_TRUE(sw.w->windowTitle().contains(QStringLiteral("blink.hex"))) << sw.w->windowTitle().toStdString();
    EXPECT_EQ(sw.w->core().image.rom_cell(0), QStringLiteral("3001"));
    EXPECT_TRUE(sw.pc.boxes.messages.empty());
}

TEST(MainWindowSeams, F3WritesTheProgramMemoryThroughToTheSimulatedBoard)
{
    SimulatedWindow sw(chinese_edition());
    TForm1& w = *sw.w;
    ASSERT_TRUE(w.core().link.connected());
    // With the socket erased, no calibration word remains for the write to keep.
    sw.board->socket->erase(); // no calibration word: the chosen 16F877A keeps none
    sw.pc.machine.clear_transcript();

    QTest::keyClick(&w, Qt::Key_F3);

    // Only the host's lines are kept, each with its five-character "host " prefix removed.
    QStringList sent;
    for (const QString& line : sw.pc.machine.transcript)
        if (line.startsWith(QLatin1String("host ")))
            sent << line.mid(5);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent.first().startsWith(QLatin1String("03"))) << "the chip's parameter block first";
    EXPECT_EQ(sent.last(), QStringLiteral("01")) << "and the closing step last";
    ASSERT_EQ(sw.pc.boxes.messages.size(), 1u);
    EXPECT_EQ(sw.pc.boxes.messages.front().text, QStringLiteral("写芯片ROM区并校验成功"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label11"))->text(), QStringLiteral("等待用户命令"));
    EXPECT_FALSE(w.core().ctx.busy);
    // The success box appears before the closing "01" has reached the board, so the clock is run
    // on before the board's protocol checks are read.
    sw.pc.clock.run_for(50); // the closing "01" reaches the board
    EXPECT_EQ(sw.board->violations(), QStringList());
}

// Exit from the menu, by its key, while the automatic run started from its
// button waits for a chip: the run ends and the window closes as by its
// close box.
TEST(MainWindow, ExitClosesAsTheCloseBoxDoesAndStopsTheAutomaticRun)
{
    SimulatedWindow sw(english_edition());
    TForm1& w = *sw.w;
    ASSERT_TRUE(w.core().link.connected());
    sw.board->socket.reset(); // no chip comes
    w.findChild<QAction*>(QStringLiteral("N_autoprog"))->trigger();
    auto* button10 = w.findChild<QAbstractButton*>(QStringLiteral("Button10"));
    ASSERT_TRUE(button10->isEnabled());

    bool running_at_exit = false;
    QString caption_while_running;
    // run_until_closed() drives the event loop, so the click happens inside that loop; three
    // virtual seconds later, while the run still waits for a chip, the callback records the state
    // and presses Ctrl+Q.
    QTimer::singleShot(0, &w, [&] {
        sw.pc.clock.schedule_us(sw.pc.clock.now_us() + 3'000'000, [&] {
            running_at_exit = w.core().autoprog.running();
            caption_while_running = button10->text();
            EXPECT_TRUE(button10->isEnabled()) << "the button stops the run";
            EXPECT_FALSE(w.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->isEnabled());
            QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
        });
        button10->click();
    });
    EXPECT_EQ(w.run_until_closed(), 0);

    EXPECT_TRUE(running_at_exit);
    EXPECT_EQ(caption_while_running, QStringLiteral("Stop"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.core().autoprog.running());
    EXPECT_FALSE(w.core().ctx.busy);
    EXPECT_EQ(button10->text(), QStringLiteral("Auto Program"));
    // The closing "01" as the last host line shows that exit ended the board's command properly.
    EXPECT_EQ(sw.pc.machine.transcript.last(), QStringLiteral("host 01"));
}

// Returns the first item whose text matches exactly, searching every top-level menu; menu bar
// entries without a menu are skipped, and nullptr means no match.
QAction* menu_item(QMainWindow& w, const QString& text)
{
    for (QAction* menu : w.menuBar()->actions())
        if (menu->menu())
            for (QAction* a : menu->menu()->actions())
                if (a->text() == text)
                    return a;
    return nullptr;
}

TEST(MainWindow, TheUpgradeItemFollowsTheModel)
{
    QTemporaryDir dir;
    SimulatedPc pc;
    TForm1 w(chinese_edition(), dir.path(), pc.seams());
    QAction* n23 = menu_item(w, QStringLiteral("在线升级硬件/修复固件"));
    ASSERT_NE(n23, nullptr);
    // Checking false and then true shows that the item follows the flag in both directions after
    // sync().
    for (bool enabled : {false, true}) {
        w.core().ctx.controls.firmware_upgrade.enabled = enabled;
        w.sync();
        EXPECT_EQ(n23->isEnabled(), enabled);
    }
    w.core().ctx.app_closing = true;
}

} // namespace

namespace {

QString label_text(QWidget& w, const char* name)
{
    const QLabel* label = w.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

TEST(MainWindowCounters, ShowTheCountersAndResetThem)
{
    QTemporaryDir dir;
    SimulatedPc pc;
    TForm1 w(english_edition(), dir.path(), pc.seams());
    w.show();
    // The counts are shown with four digits and zero padding, and the target starts at 9999.
    EXPECT_EQ(label_text(w, "Lab_aim"), QStringLiteral("Target:9999"));
    EXPECT_EQ(label_text(w, "lab_pass"), QStringLiteral("Pass:0000"));
    EXPECT_EQ(label_text(w, "lab_error"), QStringLiteral("Fail:0000"));

    Counters& counters = w.core().counters;
    // Both labels must change straight away when a counter changes, with no sync() call.
    counters.set_pass(counters.next_pass());
    counters.count_fail();
    EXPECT_EQ(label_text(w, "lab_pass"), QStringLiteral("Pass:0001"));
    EXPECT_EQ(label_text(w, "lab_error"), QStringLiteral("Fail:0001"));

    // Button7 clears the pass and fail counts together.
    w.findChild<QAbstractButton*>(QStringLiteral("Button7"))->click();
    EXPECT_EQ(label_text(w, "lab_pass"), QStringLiteral("Pass:0000"));
    EXPECT_EQ(label_text(w, "lab_error"), QStringLiteral("Fail:0000"));
    w.core().ctx.app_closing = true;
}

} // namespace

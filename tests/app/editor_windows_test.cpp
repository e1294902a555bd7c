// The image editors and the serial-number window opened from the main window,
// on chips of the shipped catalogue, in both editions.
#include "app/main_window.h"
#include "app/texts_en/texts_en.h"
#include "app/texts_zh/texts_zh.h"
#include "image/edit_form.h"
#include "image/fuse_form.h"
#include "image/hex_edit.h"
#include "production/inc_form.h"
#include "support/shots.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The main window of an edition in a program folder holding the shipped
// catalogue, with a chip chosen as the chip box does.
struct EditorWindow {
    // The shipped catalogue is copied into the fresh folder before the window is built on that
    // folder.
    EditorWindow(const Edition& ed, const char* chip)
    {
        copy_shipped_catalogue(dir.path());
        window = std::make_unique<TForm1>(ed, dir.path(), pc.seams());
        // Set before select_chip, so choosing the chip shows no socket picture.
        window->core().chip_selection.skip_socket_picture = true;
        window->core().chip_selection.chip_text = QString::fromLatin1(chip);
        window->core().chip_selection.select_chip();
        window->show();
    }
    // Members go in reverse order: the window first, then the simulated PC, then the folder it
    // used.
    ~EditorWindow() { window->core().ctx.app_closing = true; }
    AppCore& core() { return window->core(); }

    QTemporaryDir dir;
    SimulatedPc pc;
    std::unique_ptr<TForm1> window;
};

// Runs `open`, which shows a modal dialog of type T; `inside` gets the dialog
// while it is up and must close it. False when no such dialog came up.
template <class T>
bool with_modal(const std::function<void()>& open, const std::function<void(T&)>& inside)
{
    // The zero-delay timer fires once open() has entered the dialog's own event loop, so the
    // active modal widget is that dialog; if open() shows nothing modal, the timer fires only
    // later and seen stays false.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            seen = true;
            inside(*dialog);
        }
    });
    open();
    return seen;
}

TEST(FuseFormWindow, OpensFromTheMainWindowAndWritesTheWordOnOk)
{
    struct Case {
        const Edition* ed;
        const char* shot;
        const char* ok;
    };
    for (const Case& c : {Case{&chinese_edition(), "fuse_form_18F4550_zh", "确定"},
                          Case{&english_edition(), "fuse_form_18F4550_en", "OK"}}) {
        EditorWindow w(*c.ed, "18F4550");
        const bool seen = with_modal<Tfuse_form>([&] { w.core().editors.edit_fuses(); }, [&](Tfuse_form& form) {
            EXPECT_EQ(form.BitBtn1->text(), QString::fromUtf8(c.ok));
            // One combo per configuration row of 18F4550; the form's height grows with the row
            // count.
            EXPECT_EQ(form.combos.size(), 39u);
            EXPECT_EQ(form.height(), 480) << "39 rows: 40 px taller";
            save_shot(form, QString::fromLatin1(c.shot));
            // FOSC and PLLDIV are picked by their row labels, so the order of the rows does not
            // matter.
            for (size_t r = 0; r < form.combos.size(); ++r) {
                if (form.labels[r]->text() == QStringLiteral("FOSC"))
                    form.combos[r]->setCurrentText(QStringLiteral("HSPLL_HS"));
                if (form.labels[r]->text() == QStringLiteral("PLLDIV"))
                    form.combos[r]->setCurrentText(QStringLiteral("5"));
            }
            form.BitBtn1->click();
        });
        EXPECT_TRUE(seen);
        // After OK, configuration word 1 reflects both choices.
        EXPECT_EQ(w.core().image.lab_fuse(1), QStringLiteral("0xCE3C"));
        // image_access is false again once the dialog is closed.
        EXPECT_FALSE(w.core().ctx.image_access);
    }
}

TEST(EditFormWindow, OpensFromTheMainWindowAndHandsTheFillBackOnOk)
{
    struct Case {
        const Edition* ed;
        const char* chip;
        const char* shot;
    };
    for (const Case& c : {Case{&english_edition(), "16F877A", "edit_form_16F877A_en"},
                          Case{&chinese_edition(), "18F4550", "edit_form_18F4550_zh"}}) {
        EditorWindow w(*c.ed, c.chip);
        const bool seen = with_modal<Tedit_form>([&] { w.core().editors.edit_buffer(); }, [&](Tedit_form& form) {
            EXPECT_TRUE(form.StringGrid2->isVisible());
            // Going by the asserts, Edit1 and Edit2 bound the fill range 8 to F (8 to 15) and
            // Edit3 is the value; Button1 fills inside the form and BitBtn1 hands the result back.
            form.Edit1->setText(QStringLiteral("8"));
            form.Edit2->setText(QStringLiteral("F"));
            form.Edit3->setText(QStringLiteral("0A0B"));
            form.Button1->click();
            save_shot(form, QString::fromLatin1(c.shot));
            form.BitBtn1->click();
        });
        EXPECT_TRUE(seen);
        // Cell 7, just before the range, still equals the untouched cell 0.
        EXPECT_EQ(w.core().image.rom_cell(7), w.core().image.rom_cell(0));
        EXPECT_EQ(w.core().image.rom_cell(8), QStringLiteral("0A0B"));
        EXPECT_EQ(w.core().image.rom_cell(15), QStringLiteral("0A0B"));
        EXPECT_FALSE(w.core().ctx.image_access);
    }
}

TEST(IncFormWindow, EachChoiceOfTheMenuItemOpensOneMoreWindow)
{
    EditorWindow w(chinese_edition(), "16F877A");
    // Each call adds another non-modal window owned by the main window.
    w.window->open_serial_number_window();
    w.window->open_serial_number_window();
    const QList<Tinc_form*> windows = w.window->findChildren<Tinc_form*>();
    ASSERT_EQ(windows.size(), 2);
    for (Tinc_form* window : windows) {
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isModal());
        window->close();
    }
    // close() only schedules deletion; delivering the deferred deletes is what removes the windows
    // from findChildren.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.window->findChildren<Tinc_form*>().isEmpty());
}

} // namespace

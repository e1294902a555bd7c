/*
 * Checks the main window's geometry in each edition. The client area has the edition's fixed size
 * and cannot be maximised, no visible text overflows its widget, and the named regions sit at
 * fixed rectangles of the central widget. clipped_texts walks every visible child and returns one
 * "name: text" line per problem, so each test compares its result with an empty list and a failure
 * names the widget. save_screenshots pops up each named menu in turn so that its picture can be
 * saved next to the checks.
 */
#include "app/main_window.h"
#include "app/texts_en/texts_en.h"
#include "app/texts_zh/texts_zh.h"
#include "link/link_texts.h"
#include "state/edition.h"
#include "support/shots.h"
#include "support/window_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Pairs a name for SCOPED_TRACE with the function that returns that edition, so each test builds a
// fresh window for each edition and a failure says which one.
struct EditionCase {
    const char* name;
    const Edition& (*edition)();
};
const EditionCase editions[] = {{"zh", chinese_edition}, {"en", english_edition}};

// Where a text would not fit its widget: the widget's name and the text.
QStringList clipped_texts(QWidget& window)
{
    QStringList clipped;
    // A widget without an object name is reported by its class name, e.g. "QLabel: some text", so
    // every entry still points somewhere.
    const auto note = [&](const QWidget* w, const QString& text) {
        clipped << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
                       + QStringLiteral(": ") + text;
    };
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // isVisibleTo judges visibility up to the window only, so the check works whether or not
        // the window itself is on screen.
        if (!w->isVisibleTo(&window))
            continue;
        // Measured in the widget's own font, which may differ from the window's.
        const QFontMetrics fm(w->font());
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
            const QRect room = label->contentsRect();
            // Only one line is measured. The height test allows 2 pixels of slack: a 17-pixel line
            // in a 15-pixel rectangle passes (17 > 17 is false), but an 18-pixel line is reported.
            if (fm.horizontalAdvance(label->text()) > room.width() || fm.height() > room.height() + 2)
                note(w, label->text());
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            // The size hint includes the tick mark and its gap, so it is compared with the width
            // rather than with the text alone.
            if (box->sizeHint().width() > box->width())
                note(w, box->text());
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            // A few pixels of the button's frame on each side.
            if (fm.horizontalAdvance(button->text()) + 6 > button->width())
                note(w, button->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            // 12 pixels allow for the title's indent inside the frame.
            if (fm.horizontalAdvance(group->title()) + 12 > group->width())
                note(w, group->title());
        }
        // Nothing stands out of the region that holds it.
        if (w->parentWidget() && w->parentWidget() != &window && !w->isWindow()
            && !w->parentWidget()->rect().contains(w->geometry()))
            note(w, QStringLiteral("outside its region"));
    }
    return clipped;
}

// The window and its menus, for a person to look at (see save_shot).
void save_screenshots(QMainWindow& w, const QString& edition)
{
    save_shot(w, QStringLiteral("main-%1").arg(edition));
    for (QMenu* menu : w.findChildren<QMenu*>()) {
        if (menu->objectName().isEmpty())
            continue; // a box's own list
        // The menu is popped up at the window's corner so that it has a size and contents when its
        // picture is taken. It is then hidden so that only one menu is open at a time.
        menu->popup(w.mapToGlobal(QPoint(0, 0)));
        save_shot(*menu, QStringLiteral("menu-%1-%2").arg(edition, menu->objectName()));
        menu->hide();
    }
}

TEST(MainWindowLayout, EachEditionHasItsClientAreaFixedAndNeverMaximised)
{
    for (const EditionCase& e : editions) {
        SCOPED_TRACE(e.name);
        SimulatedWindow sw(e.edition());
        TForm1& w = *sw.w;
        const Edition& ed = e.edition();
        EXPECT_EQ(w.centralWidget()->size(), QSize(ed.client_width, ed.client_height));
        // Equal minimum and maximum sizes are what make the window fixed.
        EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "not resizable";
        EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);

        // Asking for the maximised state must have no effect. The minimise and restore round trip
        // must then bring back the normal state, still not maximised.
        w.setWindowState(Qt::WindowMaximized);
        EXPECT_FALSE(w.isMaximized());
        w.showMinimized();
        EXPECT_TRUE(w.isMinimized());
        w.showNormal();
        EXPECT_FALSE(w.isMinimized());
        EXPECT_FALSE(w.isMaximized());
    }
    // The numbers are pinned here, so a change to either edition's sizes fails this test as well
    // as the loop above.
    EXPECT_EQ(QSize(chinese_edition().client_width, chinese_edition().client_height), QSize(671, 471));
    EXPECT_EQ(QSize(english_edition().client_width, english_edition().client_height), QSize(670, 465));
}

TEST(MainWindowLayout, EveryTextFitsItsPlaceInItsFont)
{
    for (const EditionCase& e : editions) {
        SCOPED_TRACE(e.name);
        SimulatedWindow sw(e.edition());
        TForm1& w = *sw.w;
        const Edition& ed = e.edition();
        EXPECT_TRUE(w.font().families().contains(QStringLiteral("Liberation Sans")));
        EXPECT_TRUE(w.font().families().contains(QStringLiteral("WenQuanYi Micro Hei")));
        // Run before any model line is set, so it checks the texts the window starts with.
        EXPECT_EQ(clipped_texts(w), QStringList());
        save_screenshots(w, QString::fromLatin1(e.name));
        // Every model's line, chosen and connected.
        for (LinkText first : {LinkText::ModelChosen1, LinkText::Connected1, LinkText::ConnectedByReset1})
            for (int model = 0; model < 4; ++model) {
                // Steps from the first model's text by the model number, so the four texts of each
                // kind must stand in consecutive LinkText values; e.g. Connected1 + 2 is the third
                // model's connected line.
                w.set_model_line(ed.t(static_cast<LinkText>(static_cast<int>(first) + model)));
                EXPECT_EQ(clipped_texts(w), QStringList());
            }
    }
}

TEST(MainWindowLayout, RegionsStandWhereTheLayoutPutsThem)
{
    SimulatedWindow sw(chinese_edition());
    TForm1& w = *sw.w;
    const auto place = [&](const char* name) {
        auto* widget = w.findChild<QWidget*>(QString::fromLatin1(name));
        // A missing widget gives a null rectangle, which no comparison or region below accepts, so
        // a renamed widget fails instead of crashing.
        return widget ? QRect(widget->mapTo(w.centralWidget(), QPoint(0, 0)), widget->size()) : QRect();
    };
    // Eight buttons 36 by 49 pixels, side by side from x = 8; e.g. SpeedButton3 is at x = 8 + 36 ×
    // 2 = 80.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(place(QStringLiteral("SpeedButton%1").arg(i + 1).toLatin1().constData()),
                  QRect(8 + 36 * i, 0, 36, 49));
    EXPECT_EQ(place("Image1"), QRect(5, 382, 64, 64));
    EXPECT_EQ(place("Label12"), QRect(4, 453, 665, 15));
    // Only the left edge is held: the label's width may vary.
    EXPECT_EQ(place("Lab_aim").topLeft().x() >= 496, true);
    // The region spans x 496 to 659 and y 56 to 202. contains() needs the whole rectangle inside
    // it, not just a corner.
    const QRect options(496, 56, 164, 147);
    for (const char* name : {"CheckBox_blank", "CheckBox_erase", "CheckBox_wr_ee", "CheckBox_wr_rom", "N36",
                             "CheckBox_wr_id", "Button9", "Button10"})
        EXPECT_TRUE(options.contains(place(name))) << name;
    const QRect bottom(80, 384, 409, 41);
    for (const char* name : {"Button1", "Button2", "Button3", "Button4", "Button5"})
        EXPECT_TRUE(bottom.contains(place(name))) << name;
}

} // namespace

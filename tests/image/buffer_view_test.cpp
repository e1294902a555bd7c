/*
 * Shows BufferView, the read-only grid of the image, on screen and checks its colours, cell sizes
 * and how its model follows image changes. It also checks that ImageValuesPanel shows the fuse
 * labels and reports the checksum. has_ink scans a grabbed viewport image for a coloured pixel
 * inside a cell rectangle.
 */
#include "image/buffer_view.h"
#include "image/image_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

enum class Ink { Red, Blue };

// Text is antialiased: look for a pixel clearly of the ink's hue.
bool has_ink(const QImage& img, const QRect& rect, Ink ink)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            const int own = ink == Ink::Red ? c.red() : c.blue();
            const int other = std::max(c.green(), ink == Ink::Red ? c.blue() : c.red());
            // A pixel counts when its own channel is at least 200 and leads the larger other
            // channel by 120 or more. Pure red (255, 0, 0) passes; silver (192, 192, 192) does
            // not.
            if (own >= 200 && own - other >= 120)
                return true;
        }
    return false;
}

TEST(BufferView, PaintsHeaderTextsRedAndTheSerialRangeBlueOnSilver)
{
    ImageFixture f(2, 64, 16);
    f.image.serial.inc_enabled = true;
    f.image.serial.inc_rom = true;
    f.image.serial.inc_start_add = 6;
    f.image.serial.inc_end_add = 9;
    f.image.refresh();

    BufferView view(f.image);
    view.resize(473, 281);
    view.show();
    QApplication::processEvents();
    // The grab comes after processEvents so that the first paint has happened.
    const QImage img = view.viewport()->grab().toImage();
    auto rect_of = [&](int row, int col) {
        // Shrinking the rectangle by one pixel keeps the sampling inside the cell; adding 1 back
        // gives the 34 by 15 cell size.
        return view.visualRect(view.grid_model()->index(row, col)).adjusted(0, 0, -1, -1);
    };

    const QColor silver(192, 192, 192);
    const QColor base = view.palette().color(QPalette::Base);
    EXPECT_EQ(rect_of(1, 1).height() + 1, 15);
    EXPECT_EQ(rect_of(1, 1).width() + 1, 34);

    // Header "ROM": red text on the normal background.
    EXPECT_TRUE(has_ink(img, rect_of(0, 2), Ink::Red));
    EXPECT_EQ(img.pixelColor(rect_of(0, 2).topLeft()).rgb(), base.rgb());
    // Column 5 lies outside the header text columns 1 to 4.
    EXPECT_FALSE(has_ink(img, rect_of(0, 5), Ink::Red));

    // Location 6 (row 1, column 7): blue on silver; its character cell and
    // location 5 stay plain.
    EXPECT_EQ(img.pixelColor(rect_of(1, 7).topLeft()).rgb(), silver.rgb());
    EXPECT_TRUE(has_ink(img, rect_of(1, 7), Ink::Blue));
    // Location 9 is at row 2, column 2; its bottom-right corner is silver too, so the fill covers
    // the whole cell.
    EXPECT_EQ(img.pixelColor(rect_of(2, 2).bottomRight()).rgb(), silver.rgb());
    // Column 16 is location 6's character cell, nine columns right of its data cell, and the range
    // does not colour it.
    EXPECT_EQ(img.pixelColor(rect_of(1, 16).topLeft()).rgb(), base.rgb());
    // Column 6 holds location 5, just before the range.
    EXPECT_EQ(img.pixelColor(rect_of(1, 6).topLeft()).rgb(), base.rgb());
    EXPECT_FALSE(has_ink(img, rect_of(1, 6), Ink::Blue));
}

TEST(BufferView, FollowsTheImageAndCannotBeEditedOrSelected)
{
    ImageFixture f(2, 64, 16);
    BufferView view(f.image);
    BufferGridModel* model = view.grid_model();
    // 8 ROM rows, 2 EEPROM rows and two header rows make 12. Of the 19 columns, the last is zero
    // wide.
    EXPECT_EQ(model->rowCount(), 12);
    EXPECT_EQ(model->columnCount(), 19);
    EXPECT_EQ(model->flags(model->index(1, 1)), Qt::ItemIsEnabled);
    EXPECT_EQ(view.selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(view.columnWidth(0), 48);
    EXPECT_EQ(view.columnWidth(18), 0);

    f.image.set_rom_cell(0, QStringLiteral("4142"), CharForm::Word);
    // Location 0's character form is shown at column 10; 4142 in Word form gives AB.
    EXPECT_EQ(model->index(1, 10).data().toString(), QStringLiteral("AB"));

    f.chip.rom_size = 128;
    f.image.clrbuffer();
    // After clrbuffer, 128 ROM cells give 16 ROM rows, 20 in all.
    EXPECT_EQ(model->rowCount(), 20);
    EXPECT_EQ(view.columnWidth(1), 34) << "widths survive a new row count";
}

TEST(ImageValuesPanel, ShowsTheLabelsAndButton6ShowsTheChecksum)
{
    ImageFixture f(2, 1024, 0);
    ImageValuesPanel panel(f.image, f.ctx.ed);
    auto label = [&](const char* name) { return panel.findChild<QLabel*>(QLatin1String(name)); };
    // Fuse 2 is enabled before clrwindows so that the panel enables its label, while fuse 3 stays
    // disabled.
    f.chip.fuse_enabled[2] = true;
    f.image.clrwindows();
    EXPECT_EQ(label("lab_fuse2")->text(), QStringLiteral("0x3FFF"));
    EXPECT_TRUE(label("lab_fuse2")->isEnabled());
    EXPECT_FALSE(label("lab_fuse3")->isEnabled());
    EXPECT_EQ(label("lab_fuse")->text(), QStringLiteral("配置字(Configuration Word)"));

    auto* button6 = panel.findChild<QPushButton*>(QStringLiteral("Button6"));
    ASSERT_NE(button6, nullptr);
    EXPECT_EQ(button6->text(), QStringLiteral("重算校验和"));
    f.ctx.busy = true;
    // busy is set before the click, and the button still reports the checksum.
    button6->click();
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QStringLiteral("当前缓冲区校验和(checksum) 0x7BFE"));
    // The same sum also goes into lab_checksum.
    EXPECT_EQ(label("lab_checksum")->text(), QStringLiteral("校验和(checksum) 0x7BFE"));
}

} // namespace

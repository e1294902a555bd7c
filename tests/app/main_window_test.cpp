#include "app/main_window.h"
#include "app/texts_en/texts_en.h"
#include "app/texts_zh/texts_zh.h"
#include "support/qt_print.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList menu_titles(QMainWindow& w)
{
    QStringList titles;
    for (QAction* a : w.menuBar()->actions())
        titles << a->text();
    return titles;
}

TEST(MainWindow, EachEditionShowsItsOwnTexts)
{
    QTemporaryDir dir;
    {
        TForm1 w(chinese_edition(), dir.path());
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("TORVA-PROG V2.37  ")) << "no file yet";
        EXPECT_EQ(menu_titles(w), (QStringList{QStringLiteral("文件"), QStringLiteral("设置"), QStringLiteral("帮助")}));
        w.core().ctx.app_closing = true;
    }
    {
        TForm1 w(english_edition(), dir.path());
        w.show();
        EXPECT_EQ(menu_titles(w), (QStringList{QStringLiteral("&File"), QStringLiteral("&Option"), QStringLiteral("&Help")}));
        w.core().ctx.app_closing = true;
    }
}

} // namespace

namespace {

// A program folder with the shipped catalogue.
struct ProgramDir {
    ProgramDir()
    {
        const QDir catalogue(QStringLiteral(PICSOLAN_BUILD_DIR "/zh"));
        for (const QString& name : catalogue.entryList({QStringLiteral("*.ini")}, QDir::Files))
            if (name != QLatin1String("torva-prog.ini"))
                QFile::copy(catalogue.filePath(name), QDir(dir.path()).filePath(name));
    }
    QTemporaryDir dir;
};

TEST(MainWindowChipBoxes, CodeSetTextRunsNoHandlerAndTypingRunsTheLookup)
{
    ProgramDir program;
    TForm1 w(english_edition(), program.dir.path());
    w.core().ctx.app_closing = true;
    auto* chip_box = w.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    auto* family_box = w.findChild<QComboBox*>(QStringLiteral("ComboBox2"));
    ASSERT_TRUE(chip_box && family_box);
    auto& sel = w.core().chip_selection;
    int lookups = 0;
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
    w.sync();
    EXPECT_EQ(lookups, 0);
    EXPECT_EQ(chip_box->currentText(), QStringLiteral("16F84A")) << "refilling the list keeps the text";
    EXPECT_EQ(chip_box->count(), 2);
    EXPECT_EQ(family_box->currentText(), QStringLiteral("PIC 14bit MCU"));

    // Every keystroke is a change and runs the lookup; Return changes nothing.
    chip_box->lineEdit()->selectAll();
    QTest::keyClicks(chip_box->lineEdit(), QStringLiteral("12f6"));
    EXPECT_EQ(lookups, 4);
    EXPECT_EQ(sel.chip_text, QStringLiteral("12f6"));
    QTest::keyClick(chip_box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(lookups, 4);
    EXPECT_EQ(chip_box->currentText(), QStringLiteral("12f6"));
}

TEST(MainWindowChipBoxes, SerialEepromsForAModelWithoutThemMoveTheFamilyToAllChips)
{
    ProgramDir program;
    TForm1 w(english_edition(), program.dir.path());
    w.core().ctx.app_closing = true;
    w.core().link.set_prog_type(4);
    auto* family_box = w.findChild<QComboBox*>(QStringLiteral("ComboBox2"));
    auto* chip_box = w.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    family_box->setCurrentIndex(3); // as the user picks it from the list
    EXPECT_EQ(family_box->currentIndex(), 4);
    EXPECT_EQ(family_box->currentText(), QStringLiteral("All Chip"));
    EXPECT_EQ(chip_box->currentText(), QStringLiteral("16F877A"));
    EXPECT_EQ(w.core().chip_selection.rec.rom_size, 8192);
}

TEST(MainWindowPortBox, ATypedNameIsKeptAndSaved)
{
    ProgramDir program;
    TForm1 w(english_edition(), program.dir.path());
    w.core().ctx.app_closing = true;
    auto* port_box = w.findChild<QComboBox*>(QStringLiteral("cmbbxcomnum"));
    ASSERT_NE(port_box, nullptr);
    port_box->lineEdit()->selectAll();
    QTest::keyClicks(port_box->lineEdit(), QStringLiteral("ttyX9"));
    w.sync();
    EXPECT_EQ(port_box->currentText(), QStringLiteral("ttyX9"));
    EXPECT_EQ(w.core().board_search.port_text, QStringLiteral("ttyX9"));
}

} // namespace

#include "app/main_window.h"
#include "app/texts_en/texts_en.h"
#include "app/texts_zh/texts_zh.h"
#include "support/qt_print.h"

#include <QLabel>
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

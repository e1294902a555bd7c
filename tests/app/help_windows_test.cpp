/*
 * Checks the help-side windows: each edition's about box, the upgrade-instructions window and the
 * main window's help menu that opens them. Helpers find menu items by their text and read labels
 * by object name. They run a modal window through a zero-delay timer that fires inside the
 * window's event loop, then close it with its OK button. The about and instructions windows are
 * built fresh on each opening and freed on closing. The tests check this by searching the main
 * window's children afterwards.
 */
#include "app/about_box.h"
#include "app/main_window.h"
#include "app/texts_en/texts_en.h"
#include "app/texts_zh/texts_zh.h"
#include "app/upgrade_instructions.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The help menu is taken to be the last entry on the menu bar; null when the bar is empty.
QAction* help_menu(QMainWindow& w)
{
    const QList<QAction*> menus = w.menuBar()->actions();
    return menus.isEmpty() ? nullptr : menus.last();
}

QStringList help_items(QMainWindow& w)
{
    QStringList items;
    for (QAction* a : help_menu(w)->menu()->actions())
        items << a->text();
    return items;
}

QAction* help_item(QMainWindow& w, const QString& text)
{
    for (QAction* a : help_menu(w)->menu()->actions())
        if (a->text() == text)
            return a;
    // Null when no help item has that text.
    return nullptr;
}

// Triggers a menu item that opens a modal window; `inside` runs while the
// window is up, then the window's OK button closes it. False when no modal
// window came up.
bool run_modal(QAction* item, const std::function<void(QWidget*)>& inside)
{
    bool seen = false;
    // Fires inside the modal window's own event loop, after trigger() has opened it.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen = true;
        inside(modal);
        if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("OKButton")))
            ok->click();
    });
    item->trigger();
    return seen;
}

QString label_text(QWidget* w, const char* name)
{
    auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<none>");
}

QStringList contact_lines(QWidget* w)
{
    const auto labels = w->findChildren<QLabel*>(QStringLiteral("ContactLabel"));
    const auto lines = w->findChildren<QLabel*>(QStringLiteral("ContactLine"));
    QStringList out;
    // Pairs labels and lines in findChildren order, stopping at the shorter list.
    for (int i = 0; i < labels.size() && i < lines.size(); ++i)
        out << labels[i]->text() + lines[i]->text();
    return out;
}

// A picture decoded from its JPEG resource, not an empty frame.
bool shows_picture(QWidget* w, const char* name, QSize size)
{
    auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
    // The size must match exactly, so a scaled or empty pixmap fails.
    if (!l || l->pixmap().isNull() || l->pixmap().size() != size)
        return false;
    const QImage img = l->pixmap().toImage();
    // Artwork, not a plain fill.
    return img.pixelColor(0, 0) != img.pixelColor(size.width() / 2, size.height() / 2);
}

TEST(AboutBox, ChineseEditionShowsTheMakerAsAPicture)
{
    TAboutBox box(chinese_edition());
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About"));
    // The about box has a fixed size of 298×212.
    EXPECT_EQ(box.size(), QSize(298, 212));
    EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "a fixed dialog";
    EXPECT_EQ(label_text(&box, "ProductName"), QStringLiteral("TORVA-PROG PIC PROGRAMMER"));
    auto* product = box.findChild<QLabel*>(QStringLiteral("ProductName"));
    EXPECT_TRUE(product->font().bold());
    EXPECT_EQ(product->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    // The bold product name must fit inside its label's width.
    EXPECT_LE(QFontMetrics(product->font()).horizontalAdvance(product->text()), product->width()) << "not cut off";
    EXPECT_TRUE(shows_picture(&box, "ProgramIcon", QSize(60, 60)));
    // In this edition MakerName carries a 184×28 picture rather than text.
    EXPECT_TRUE(shows_picture(&box, "MakerName", QSize(184, 28)));
    EXPECT_EQ(contact_lines(&box), (QStringList{QStringLiteral("电话：0755-00000000"), QStringLiteral("传真：0755-00000001"),
                                                QStringLiteral("网站：www.torva-prog.example"),
                                                QStringLiteral("邮件：support@torva-prog.example")}));
}

TEST(AboutBox, EnglishEditionShowsTheMakerAsAText)
{
    TAboutBox box(english_edition());
    EXPECT_EQ(label_text(&box, "MakerName"), QStringLiteral("TORVA Electronics"));
    // Here MakerName holds text and no pixmap.
    EXPECT_TRUE(box.findChild<QLabel*>(QStringLiteral("MakerName"))->pixmap().isNull());
    EXPECT_TRUE(shows_picture(&box, "ProgramIcon", QSize(60, 60)));
    EXPECT_EQ(contact_lines(&box),
              (QStringList{QStringLiteral("TEL: +86-755-00000000"), QStringLiteral("FAX: +86-755-00000001"),
                           QStringLiteral("WEB: www.torva-prog.example"),
                           QStringLiteral("Email: support@torva-prog.example")}));
}

TEST(AboutBox, StandsInTheMiddleOfTheScreenAndOkClosesIt)
{
    QMainWindow owner;
    // The owner sits at the top-left, so centring on the owner and centring on the screen give
    // different places; the box must land within 2 px of the screen's centre.
    owner.move(0, 0);
    owner.resize(200, 100);
    owner.show();
    TAboutBox box(english_edition(), &owner);
    box.show();
    const QPoint screen_centre = box.screen()->availableGeometry().center();
    EXPECT_LE((box.frameGeometry().center() - screen_centre).manhattanLength(), 2);
    auto* ok = box.findChild<QPushButton*>(QStringLiteral("OKButton"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    // Return triggers the default OK button, which accepts and hides the dialog.
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(UpgradeInstructions, ShowTheFixedTextWithTheRealMenuItem)
{
    Tupdatafim w(chinese_edition());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("编程器硬件升级方法"));
    auto* memo = w.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    ASSERT_NE(memo, nullptr);
    // The memo's designed size, with its vertical scroll bar always shown.
    EXPECT_EQ(memo->size(), QSize(377, 161));
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QString text = memo->toPlainText();
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("编程器硬件升级方法：适用于TORVA-MIRREN,TORVA-PICSOLAN,TORVABRESK编程器\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[设置]菜单下的[在线升级硬件/修复固件]")));
    auto* ok = w.findChild<QPushButton*>(QStringLiteral("OKButton"));
    EXPECT_EQ(ok->text(), QStringLiteral("关闭"));
    EXPECT_TRUE(ok->isDefault());

    // The window is sizeable and the text field grows with it.
    w.resize(600, 400);
    // After a resize to 600×400 the memo grows to 585×351, and the button stays below it.
    EXPECT_EQ(memo->size(), QSize(585, 351));
    EXPECT_GT(ok->geometry().top(), memo->geometry().bottom());
}

struct HelpWindows : ::testing::Test {
    void open(const Edition& ed)
    {
        // Assigning a new window destroys any earlier one; app_closing is set straight after
        // construction.
        w = std::make_unique<TForm1>(ed, dir.path(), pc.seams());
        w->core().ctx.app_closing = true;
    }
    void TearDown() override
    {
        // Set again before teardown; by reverse member order, w goes before pc and dir.
        if (w)
            w->core().ctx.app_closing = true;
    }
    QTemporaryDir dir;
    SimulatedPc pc;
    std::unique_ptr<TForm1> w;
};

TEST_F(HelpWindows, HelpMenuOfEachEdition)
{
    open(chinese_edition());
    EXPECT_EQ(help_items(*w), (QStringList{QStringLiteral("帮助主题"), QStringLiteral("关于我们"),
                                           QStringLiteral("硬件版本"), QStringLiteral("硬件升级方法")}));
    open(english_edition());
    EXPECT_EQ(help_items(*w), (QStringList{QStringLiteral("&Help"), QStringLiteral("&About"), QStringLiteral("&Protocol")}))
        << "no instructions window in English";
}

TEST_F(HelpWindows, AboutOpensModallyAndFreshEachTime)
{
    open(chinese_edition());
    QList<QWidget*> opened;
    // Two openings in a row; each must be a dialog parented to the main window.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(run_modal(help_item(*w, QStringLiteral("关于我们")), [&](QWidget* modal) {
            EXPECT_NE(qobject_cast<QDialog*>(modal), nullptr);
            EXPECT_EQ(modal->windowTitle(), QStringLiteral("About"));
            EXPECT_EQ(modal->parentWidget(), w.get());
            opened << modal;
        }));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(w->findChildren<TAboutBox*>().isEmpty()) << "freed when closed";
}

TEST_F(HelpWindows, TypedTextInTheInstructionsIsGoneAtTheNextOpening)
{
    open(chinese_edition());
    QAction* n37 = help_item(*w, QStringLiteral("硬件升级方法"));
    ASSERT_NE(n37, nullptr);
    QString fixed;
    EXPECT_TRUE(run_modal(n37, [&](QWidget* modal) {
        auto* memo = modal->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        fixed = memo->toPlainText();
        // Typing changes the memo, and the next opening must show the fixed text again.
        QTest::keyClicks(memo, QStringLiteral("typed"));
        EXPECT_NE(memo->toPlainText(), fixed);
    }));
    EXPECT_TRUE(run_modal(n37, [&](QWidget* modal) {
        EXPECT_EQ(modal->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText(), fixed);
    }));
    // No instructions window outlives its closing.
    EXPECT_TRUE(w->findChildren<Tupdatafim*>().isEmpty());
}

TEST_F(HelpWindows, HelpHandsTheFileBesideTheProgramToTheDesktop)
{
    open(english_edition());
    QFile f(QDir(dir.path()).filePath(QStringLiteral("torva-progen.chm")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QStringList handed;
    // The recorder replaces the desktop opener, so nothing real is launched.
    w->core().help.open_document = [&](const QString& path) {
        handed << path;
        return true;
    };
    // Triggering the menu item runs the same path as the menu click.
    help_item(*w, QStringLiteral("&Help"))->trigger();
    EXPECT_EQ(handed, QStringList{f.fileName()});
}

TEST_F(HelpWindows, TheMainWindowShowsTheLogo)
{
    open(chinese_edition());
    // The main window's logo is a 60×60 picture, not an empty frame.
    EXPECT_TRUE(shows_picture(w.get(), "Image1", QSize(60, 60)));
}

} // namespace

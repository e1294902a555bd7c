/*
 * Tests open_with_desktop_viewer against FakeDesktop, which puts scripts named xdg-mime and
 * xdg-open first on PATH. The first script answers a default-viewer query with a set name, and the
 * second writes its arguments to a file. A set viewer must lead to that file naming the path. An
 * empty answer must fail without running xdg-open, and a PATH without either script must fail.
 */
#include "platform/desktop_viewer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A desktop of our own: xdg-mime and xdg-open as scripts first on the PATH.
struct FakeDesktop {
    explicit FakeDesktop(const QByteArray& default_viewer) : saved_path(qgetenv("PATH"))
    {
        // Only a query default call is answered; any other call exits 1.
        script("xdg-mime", "#!/bin/sh\n[ \"$1 $2\" = \"query default\" ] || exit 1\necho '" + default_viewer + "'\n");
        // Written aside and moved into place, so the test never reads a half-written file.
        const QByteArray opened = QFile::encodeName(opened_file());
        script("xdg-open", "#!/bin/sh\necho \"$@\" > '" + opened + ".part' && mv '" + opened + ".part' '" + opened + "'\n");
        qputenv("PATH", QFile::encodeName(dir.path()) + ":" + saved_path);
    }
    // PATH is put back even when a test fails partway.
    ~FakeDesktop() { qputenv("PATH", saved_path); }

    void script(const char* name, const QByteArray& text)
    {
        QFile f(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        // Without owner execute the scripts could not be run as commands.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString opened_file() const { return QDir(dir.path()).filePath(QStringLiteral("opened")); }
    // What xdg-open was given, once it has run.
    QByteArray opened() const
    {
        QElapsedTimer t;
        t.start();
        QFile f(opened_file());
        // Polls for up to 5 s, since xdg-open may still be writing after the call returns; an
        // empty result means it never wrote.
        while (!f.exists() && t.elapsed() < 5000)
            QThread::msleep(10);
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
    }

    QTemporaryDir dir;
    QByteArray saved_path;
};

TEST(DesktopViewer, OpensWithTheViewerSetForTheType)
{
    FakeDesktop desktop("xchm.desktop");
    EXPECT_TRUE(open_with_desktop_viewer(QStringLiteral("/some/folder/torva-prog.chm")));
    EXPECT_EQ(desktop.opened(), QByteArray("/some/folder/torva-prog.chm"));
}

TEST(DesktopViewer, NoViewerSetForTheTypeIsAFailureAndNothingStarts)
{
    FakeDesktop desktop("");
    EXPECT_FALSE(open_with_desktop_viewer(QStringLiteral("/some/folder/torva-prog.chm")));
    // Checks the file directly, as opened() would wait the full 5 s for it.
    EXPECT_FALSE(QFile::exists(desktop.opened_file()));
}

TEST(DesktopViewer, NoDesktopOpenerIsAFailure)
{
    const QByteArray saved = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", QFile::encodeName(empty.path()));
    EXPECT_FALSE(open_with_desktop_viewer(QStringLiteral("/some/folder/torva-prog.chm")));
    qputenv("PATH", saved);
}

} // namespace

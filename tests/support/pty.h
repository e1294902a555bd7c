#pragma once
#include <QCoreApplication>
#include <QString>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// A pseudo-terminal in raw mode, with the application object the real port
// needs for its notifications. The far end (master) plays the board.
struct Pty {
    Pty()
    {
        char path[256] = {};
        ok = openpty(&master, &slave, path, nullptr, nullptr) == 0;
        if (!ok)
            return;
        slave_name = QString::fromLatin1(path);
        termios raw{};
        tcgetattr(master, &raw);
        cfmakeraw(&raw);
        tcsetattr(master, TCSANOW, &raw);
    }
    ~Pty()
    {
        if (ok) {
            hang_up();
            ::close(slave);
        }
    }
    void nonblocking() { fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK); }
    // The far end closes, as a pulled USB adapter goes: the line hangs up.
    void hang_up()
    {
        if (master >= 0)
            ::close(master);
        master = -1;
    }

    int argc = 1;
    char name[8] = "pty";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    int master = -1;
    int slave = -1;
    bool ok = false;
    QString slave_name;
};

#include "platform/quit_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] read on the main thread, [1] written by the handler.
int quit_pipe[2] = {-1, -1};

extern "C" void on_quit_signal(int)
{
    const int saved = errno;
    const char byte = 1;
    // Nothing else is safe in a signal handler; a full pipe already holds a request.
    [[maybe_unused]] const ssize_t n = ::write(quit_pipe[1], &byte, 1);
    errno = saved;
}

void set_handler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

void QuitSignals::catch_signals()
{
    if (quit_pipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, quit_pipe) != 0) {
        quit_pipe[0] = quit_pipe[1] = -1;
        return; // no pipe: the signals keep their default action
    }
    ::fcntl(quit_pipe[1], F_SETFL, ::fcntl(quit_pipe[1], F_GETFL) | O_NONBLOCK);
    set_handler(on_quit_signal);
}

QuitSignals::QuitSignals(std::function<void()> on_quit) : on_quit_(std::move(on_quit))
{
    catch_signals();
    if (quit_pipe[0] < 0)
        return;
    notifier_ = new QSocketNotifier(quit_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { take(); });
}

QuitSignals::~QuitSignals()
{
    if (!notifier_)
        return;
    // From here on a signal ends the program at once, as by default.
    set_handler(SIG_DFL);
    delete notifier_;
    ::close(quit_pipe[0]);
    ::close(quit_pipe[1]);
    quit_pipe[0] = quit_pipe[1] = -1;
}

void QuitSignals::take()
{
    char bytes[16];
    [[maybe_unused]] const ssize_t n = ::read(quit_pipe[0], bytes, sizeof bytes);
    if (on_quit_)
        on_quit_();
}

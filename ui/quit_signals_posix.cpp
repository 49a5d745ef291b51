/*
 * Turns a signal into a normal close of the window by way of a socket pair. The handler writes
 * into one end, and a notifier owned by the window watches the other from the event loop, where
 * widgets may be touched.
 */
#include "ui/quit_signals.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace ui {
namespace {

int wake_fds[2] = {-1, -1};

void on_quit_signal(int) {
    const char byte = 1;
    // Only what is safe in a handler: one write, its result of no use here.
    [[maybe_unused]] const auto written = ::write(wake_fds[0], &byte, 1);
}

}  // namespace

void close_on_quit_signals(QWidget* window) {
    // A second call reuses the pair. Neither end blocks, so the handler cannot stall on a full
    // buffer and the read loop below ends once the socket is empty.
    if (wake_fds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wake_fds) != 0) return;
    auto* notifier = new QSocketNotifier(wake_fds[1], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [target = QPointer<QWidget>(window)] {
        char bytes[16];
        while (::read(wake_fds[1], bytes, sizeof bytes) > 0) {
        }
        if (target) target->close();
    });
    struct sigaction action {};
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

}  // namespace ui

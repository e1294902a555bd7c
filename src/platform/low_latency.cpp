/*
 * Reads the serial driver's flags with TIOCGSERIAL and sets the low-latency flag only when it is
 * missing; other systems always report false.
 */
#include "platform/low_latency.h"

#ifdef __linux__
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

bool request_low_latency(int fd)
{
#ifdef __linux__
    serial_struct info{};
    if (fd < 0 || ::ioctl(fd, TIOCGSERIAL, &info) != 0)
        return false;
    // Already set: the driver counts as low latency without asking it to change.
    if (info.flags & ASYNC_LOW_LATENCY)
        return true;
    info.flags |= ASYNC_LOW_LATENCY;
    return ::ioctl(fd, TIOCSSERIAL, &info) == 0;
#else
    (void)fd;
    return false;
#endif
}

#pragma once
#include "link/link.h"

// What a test sees of the wire beneath the board's requests: the raw send and
// the reply accumulator, which the program keeps inside the link.
struct LinkWire {
    static void send(Link& link, const QString& text) { link.send_hex(text); }
    static const QString& rx(const Link& link) { return link.rx(); }
    static void clear_rx(Link& link) { link.clear_rx(); }
    static QString take_rx(Link& link) { return link.take_rx(); }
};

#pragma once
#include <QString>

struct Edition;
struct Tchip_param;

// Where a chip sits in the 40-pin socket: its pin count, the socket pin that
// takes its pin 1, and whether it lies turned by 180 degrees.
struct SocketPlacement {
    int pins = 20;
    int pin1_socket_pin = 11;
    bool rotated = false;
    bool icsp = false; // the in-circuit connector instead of the socket
};

struct SocketPicture {
    QString caption;
    SocketPlacement placement;
};

// The picture for the chip: the ICSP connector in ICSP mode or for a chip that
// is programmed in circuit only, else the socket by socket_image.
SocketPicture choose_socket_picture(const Tchip_param& rec, bool icsp_mode, const QString& chip, const Edition& ed);

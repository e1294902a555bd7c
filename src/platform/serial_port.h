#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// What the link needs of a serial port: 38400 baud, 8N1, no flow control, RTS off.
class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Opens the named port. Fails when it is already open or cannot be opened;
    // `error` then says why.
    virtual bool open(const QString& name, QString* error = nullptr) = 0;
    // Harmless on a closed port.
    virtual void close() = 0;
    virtual bool is_open() const = 0;
    // Queues the bytes and returns at once; false when the port is not open,
    // the block is empty or the hand-over failed.
    virtual bool write(const QByteArray& bytes) = 0;
    // Drives DTR at once when open; otherwise the state applies at the next open.
    virtual void set_dtr(bool on) = 0;

    // How received bytes are handed on. Whole pieces: a piece ends when the
    // line has been quiet for a moment, so a message the board sends in one go
    // arrives as one piece, as the idle handshake needs. At once: each read as
    // it comes, for a step that counts the bytes it waits for and should not
    // also wait for the line to fall quiet. Whole pieces after construction.
    enum class Delivery { WholePieces, AtOnce };
    virtual void set_delivery(Delivery delivery) = 0;

    // Each completed read, in order, on the main thread.
    std::function<void(const QByteArray&)> on_receive;
    // The port went away while open (a pulled USB adapter); it is closed now.
    std::function<void()> on_lost;
};

// The system's serial ports, by the names the port box shows.
class PortLister {
public:
    virtual ~PortLister() = default;
    virtual QStringList ports() const = 0;
};

// A port name from the settings file or the port box must name a device of the
// system's device folder, never a path elsewhere, nor a console terminal.
bool is_plain_port_name(const QString& name);

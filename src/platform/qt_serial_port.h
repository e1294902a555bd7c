#pragma once
#include "platform/low_latency.h"
#include "platform/serial_port.h"

#include <QByteArray>
#include <QSerialPort>
#include <QTimer>

#include <functional>

// The real port, over Qt SerialPort. In whole pieces, a "completed read" is
// what arrives until the line has been quiet for about a millisecond, at most
// 2048 bytes; at once, each read of the system's, at most 2048 bytes.
class QtSerialPort : public SerialPort {
public:
    // Asked on every open for the driver's low latency, with the open
    // terminal; its refusal is harmless. Tests put a recorder in its place.
    using LowLatencyRequest = std::function<bool(int fd)>;
    explicit QtSerialPort(LowLatencyRequest ask_low_latency = request_low_latency);
    ~QtSerialPort() override;

    bool open(const QString& name, QString* error = nullptr) override;
    void close() override;
    bool is_open() const override;
    bool write(const QByteArray& bytes) override;
    void set_dtr(bool on) override;
    void set_delivery(Delivery delivery) override;

    static constexpr int max_chunk = 2048;
    // How often an open port looks at its line for a hang-up on its own.
    static constexpr int line_check_ms = 100;

    // Whether Qt's error reports are acted on (they are by default). Tests
    // switch them off to see the port as on a Qt that reports nothing for a
    // hung-up line: its own look at the line must find the loss.
    void heed_qt_errors(bool on) { heed_qt_errors_ = on; }

private:
    friend struct QtSerialPortProbe; // tests play Qt's own faults on the port
    void gather();
    void deliver();
    void failed(QSerialPort::SerialPortError error);
    void check_line();
    void resume_reading();
    // The line hung up: its adapter pulled, or the far end of a terminal closed.
    bool hung_up() const;
    // Closes the port and raises on_lost, once per open.
    void lose();

    QSerialPort port_;
    QTimer quiet_;
    QTimer line_check_;
    QByteArray pending_;
    bool dtr_ = true;
    Delivery delivery_ = Delivery::WholePieces;
    bool heed_qt_errors_ = true;
    bool opening_ = false; // open() itself judges what fails while it sets the lines
    LowLatencyRequest ask_low_latency_;
};

// A name the real port opens: a path (code and tests only), or a terminal
// device of the system's device folder (ttyS0, ttyUSB0, ttyACM0, rfcomm0).
bool serial_device_name(const QString& name);

class QtPortLister : public PortLister {
public:
    QStringList ports() const override;
};

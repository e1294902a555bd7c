#include "platform/qt_serial_port.h"

#include <QCollator>
#include <QRegularExpression>
#include <QSerialPortInfo>

#include <algorithm>
#include <poll.h>

QtSerialPort::QtSerialPort(LowLatencyRequest ask_low_latency) : ask_low_latency_(std::move(ask_low_latency))
{
    quiet_.setSingleShot(true);
    quiet_.setTimerType(Qt::PreciseTimer);
    quiet_.setInterval(1);
    QObject::connect(&quiet_, &QTimer::timeout, [this] { deliver(); });
    // Qt does not always say that a line hung up: from 6.7.1 on a read of a
    // hung-up line fails without a word, and its read notifier fires on and
    // on. So the port looks at the line itself, a few times a second.
    line_check_.setInterval(line_check_ms);
    QObject::connect(&line_check_, &QTimer::timeout, [this] { check_line(); });
    QObject::connect(&port_, &QSerialPort::readyRead, [this] { gather(); });
    QObject::connect(&port_, &QSerialPort::errorOccurred,
                     [this](QSerialPort::SerialPortError e) { failed(e); });
}

QtSerialPort::~QtSerialPort() { close(); }

bool serial_device_name(const QString& name)
{
    // A plain name is looked up in the system's device folder: only terminal
    // devices there, never a disk, a watchdog or memory.
    static const QRegularExpression tty(QStringLiteral("^(tty|rfcomm)[A-Za-z0-9_.-]*$"));
    return name.contains(QLatin1Char('/')) || tty.match(name).hasMatch();
}

bool QtSerialPort::open(const QString& name, QString* error)
{
    if (!serial_device_name(name)) {
        if (error)
            *error = QStringLiteral("%1: not a serial port").arg(name);
        return false;
    }
    if (port_.isOpen()) {
        if (error)
            *error = QStringLiteral("%1: port already open").arg(name);
        return false;
    }
    port_.setPortName(name);
    port_.setBaudRate(QSerialPort::Baud38400);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(name, port_.errorString());
        port_.clearError();
        return false;
    }
    // Linux raises DTR and RTS on open; drop them at once to what was asked for.
    // A pseudo-terminal has no modem lines and refuses: that is harmless. On a
    // line that hangs up meanwhile they fail too; the open decides below, so
    // the failure is not also reported as a loss.
    opening_ = true;
    port_.setRequestToSend(false);
    port_.setDataTerminalReady(dtr_);
    opening_ = false;
    port_.clearError();
    // A line that hung up already is no port to use: a failed open.
    if (hung_up()) {
        if (error)
            *error = QStringLiteral("%1: the line has hung up").arg(name);
        port_.close();
        port_.clearError();
        return false;
    }
    // A USB adapter would otherwise sit on every reply for its latency timer.
    if (ask_low_latency_)
        ask_low_latency_(int(port_.handle()));
    pending_.clear();
    line_check_.start();
    return true;
}

void QtSerialPort::close()
{
    quiet_.stop();
    line_check_.stop();
    pending_.clear();
    if (port_.isOpen())
        port_.close();
    port_.clearError();
}

bool QtSerialPort::is_open() const { return port_.isOpen(); }

bool QtSerialPort::write(const QByteArray& bytes)
{
    if (!port_.isOpen() || bytes.isEmpty())
        return false;
    if (port_.write(bytes) != bytes.size())
        return false;
    // Hand the bytes to the system now, not at the next pass of the message
    // loop: the settle pause after a command counts from here. A write that
    // meets a dead line loses the port within the flush.
    port_.flush();
    return port_.isOpen();
}

void QtSerialPort::set_dtr(bool on)
{
    dtr_ = on;
    if (port_.isOpen()) {
        port_.setDataTerminalReady(on);
        port_.clearError();
    }
}

void QtSerialPort::set_delivery(Delivery delivery) { delivery_ = delivery; }

void QtSerialPort::gather()
{
    pending_.append(port_.readAll());
    // Bytes still held from whole-piece delivery go out in front of these.
    if (delivery_ == Delivery::AtOnce || pending_.size() >= max_chunk)
        deliver();
    else
        quiet_.start();
}

void QtSerialPort::deliver()
{
    quiet_.stop();
    while (!pending_.isEmpty()) {
        QByteArray chunk = pending_.left(max_chunk);
        pending_.remove(0, chunk.size());
        if (on_receive)
            on_receive(chunk);
    }
}

void QtSerialPort::failed(QSerialPort::SerialPortError e)
{
    if (e == QSerialPort::NoError || !port_.isOpen() || opening_ || !heed_qt_errors_)
        return;
    // A write to a pulled adapter fails with a resource error, and so does a
    // read of a hung-up line, until 6.7.1 (and 6.8.0), which reports nothing
    // there. Qt 6.4 also files a read that found nothing as a resource error
    // when errno happens to hold a stale value, and stops reading. A poll of
    // the line tells a hang-up from such a stale error: on a healthy line the
    // port reads on, and nothing is lost.
    if (hung_up()) {
        lose();
        return;
    }
    port_.clearError();
    resume_reading();
}

void QtSerialPort::resume_reading()
{
    // Setting the read buffer's size switches Qt's read notifier back on;
    // bytes that came meanwhile are then read as usual.
    port_.setReadBufferSize(port_.readBufferSize());
}

void QtSerialPort::check_line()
{
    if (hung_up())
        lose();
}

bool QtSerialPort::hung_up() const
{
    if (!port_.isOpen())
        return false;
    pollfd line{int(port_.handle()), POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL));
}

void QtSerialPort::lose()
{
    if (!port_.isOpen())
        return;
    // Closed as if it had been released, so nothing polls the dead line.
    close();
    if (on_lost)
        on_lost();
}

QStringList QtPortLister::ports() const
{
    QStringList names;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const auto& info : infos)
        names << info.portName();
    // A stable, natural order: ttyS2 before ttyS10.
    QCollator order;
    order.setNumericMode(true);
    std::sort(names.begin(), names.end(), [&order](const QString& a, const QString& b) {
        return order.compare(a, b) < 0;
    });
    return names;
}

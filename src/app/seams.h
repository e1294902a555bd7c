#pragma once

class Clock;
class Dialogs;
class FileStamps;
class PortLister;
class SerialPort;
class SoundOutput;

// What the program takes from the machine it runs on: the real clock, serial
// ports, sound, file stamps and dialogs in the programs (program_main), and
// simulated ones in window tests, which then run in virtual time against the
// simulated board.
struct Seams {
    Clock& clock;
    SerialPort& port;
    PortLister& lister;
    SoundOutput& sound;
    FileStamps& stamps;
    Dialogs& dialogs;
};

#pragma once
#include <QString>
#include <QStringList>

#include <functional>

struct Context;
class Exchanges;
class Link;
class PortLister;

// Finding the board on the PC's ports, the choice of the programmer model, and
// the firmware version query. Owns the port box's list and text. The user's
// port commands (PortCommands) are below.
class BoardSearch {
public:
    BoardSearch(Context& ctx, Link& link, Exchanges& ex, PortLister& lister);

    QStringList port_items; // the port box's list
    QString port_text;      // the port box's text

    // What the chosen model brings with it: the family check and default chip,
    // then the model's catalogue and menus with the chip re-selected (without
    // the socket picture). Wired by the application.
    std::function<void()> family_change;
    std::function<void()> program_type;

    void list_ports();
    void search_board();
    void find_board();
    // The four model menu items: TORVAKESTOU2 = 1 .. TORVABRESK = 4.
    void choose_model(int model);
    void show_firmware_version();

    // The board's identity texts: which model a probe found, or 0.
    static int model_of(const QString& announcement);

private:
    // The search's work, inside its hold of busy.
    void search_ports();
    // The model choice's work, inside its hold of busy.
    void choose(int model);
    void probe_close();
    void found(int model);
    void not_found(const QString& start_port);

    Context& ctx_;
    Link& link_;
    Exchanges& ex_;
    PortLister& lister_;
};

// The user's port commands: closing and reopening the port, the board reset,
// and switching to the port chosen in the port box. A running command keeps
// the port it has.
class PortCommands {
public:
    PortCommands(Context& ctx, Link& link);

    void release_or_reopen_port();
    void reset_board();
    void switch_port(const QString& port_text);

private:
    Context& ctx_;
    Link& link_;
};

#pragma once
#include "catalogue/chip_param.h"

#include <QString>
#include <QStringList>

#include <functional>

struct Context;

// The family box, the chip box and the chip choice: the chip lists of the
// programmer model's catalogue files, the lookup of the chip's keys, and
// everything a chip choice sets.
class ChipSelection {
public:
    ChipSelection(Context& ctx, const int& prog_type);

    Tchip_param rec;
    QString chip_text;       // ComboBox1's text
    QStringList chip_items;  // ComboBox1's list
    QString family_text;     // ComboBox2's text
    int family_index = -1;   // ComboBox2's selected item
    bool skip_socket_picture = false;

    // The image laid out anew for the record (clrwindows, then clrbuffer).
    std::function<void()> clrwindows;
    std::function<void()> clrbuffer;
    // Opens the socket placement picture and returns when the user closed it.
    std::function<void()> show_socket_picture;

    void select_chip();
    void select_family();
    void program_type();

    // The five family texts of the edition, in the box's order.
    QStringList family_items() const;
    // Index of a family text in the table, or -1.
    int family_of(const QString& text) const;

    static constexpr int serial_eeprom_family = 3;
    static constexpr int all_chips_family = 4;

    // The catalogue file of the model beside the program.
    QString catalogue_file(const QString& suffix) const;
    // Which parameter file (0..6) holds the chip's keys.
    int parameter_file_of(const QString& chip) const;

private:
    void load_chip_list(int family);

    Context& ctx_;
    const int& prog_type_;
};

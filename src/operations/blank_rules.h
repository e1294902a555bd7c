#pragma once
#include <QString>
#include <QStringView>

struct ConfigWords;
struct Edition;
struct OperationsState;
struct Tchip_param;

// Whether the configuration words of an ID and configuration block read
// erased. Only the chip's own words are tested (as many as its FUSEblank gives,
// and not one whose group there is not hex): a word is erased when its
// implemented bits equal the erased value. A bandgap chip's bits 13 and 12 of
// word 1 do not count: the erase that keeps them puts the factory bits back.
bool config_words_blank(const Tchip_param& chip, const ConfigWords& block);

// The blank check's report: one line per area, ID, configuration, program
// memory and data EEPROM. The program-memory line of a calibration chip says
// whether the calibration location counts: it does when the calibration word
// last read is the blank word itself.
QString blank_report(const Edition& ed, const OperationsState& state, const Tchip_param& chip);

// The question of the programming sequence when the chip is not blank and
// will not be erased: the report's lines, the program-memory line without the
// calibration variants, then the question itself.
QString not_blank_question(const Edition& ed, const OperationsState& state);

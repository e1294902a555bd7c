#pragma once

// A control's state as the logic sets it and the window shows it.
struct Switch {
    bool enabled = true;
    bool checked = false;
};

// The enabled and checked states of the main window's controls that the logic
// sets or reads: option check boxes, command buttons, menu items and switches.
// The window mirrors them on Ui::sync().
struct Controls {
    // Program options, all ticked at start.
    Switch CheckBox_blank{true, true};
    Switch CheckBox_erase{true, true};
    Switch CheckBox_wr_ee{true, true};
    Switch CheckBox_wr_rom{true, true};
    Switch N36{true, true}; // read back again after writing (12- and 14-bit cores)
    Switch CheckBox_wr_id{true, true};

    // Commands: button and menu item.
    Switch SpeedButton4, N10; // erase
    Switch SpeedButton5, N11; // blank check
    Switch SpeedButton7, N14; // verify
    Switch Button3;           // configuration bits
    Switch Button4, N15;      // calibration
    Switch EEPROM1, ID1;      // write data EEPROM, write ID and configuration
    Switch Button10;          // automatic programming run
    Switch N22, N23;          // socket picture, firmware upgrade

    // Switches in the menus.
    Switch N_autoprog;
    Switch N_ICSP;
    Switch N_chip_not;
    Switch UseVPPFirstProgramEntry1;

    // Labels that a chip enables or greys.
    Switch lab_fuse, lab_id1, Label17, lab_cal, lab_band;
};

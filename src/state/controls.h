#pragma once

// A control's state as the logic sets it and the window shows it.
struct Switch {
    bool enabled = true;
    bool checked = false;
};

// Two menu items that act as a pair of radio choices: choosing one ticks it
// and unticks the other.
inline void choose_one(Switch& chosen, Switch& other)
{
    chosen.checked = true;
    other.checked = false;
}

// A command offered both as a button and as a menu item.
struct CommandSwitches {
    Switch button;
    Switch item;
};

// The enabled and checked states of the main window's controls that the logic
// sets or reads: option check boxes, command buttons, menu items and switches.
// The window mirrors them on Ui::sync().
struct Controls {
    // Program options, all ticked at start.
    Switch CheckBox_blank{.checked = true};
    Switch CheckBox_erase{.checked = true};
    Switch CheckBox_wr_ee{.checked = true};
    Switch CheckBox_wr_rom{.checked = true};
    Switch read_back_writes{.checked = true}; // N36: read back again after writing (12- and 14-bit cores)
    Switch CheckBox_wr_id{.checked = true};

    // Commands; the window binds each to its widgets (object names in brackets).
    CommandSwitches erase;       // SpeedButton4, N10
    CommandSwitches blank_check; // SpeedButton5, N11
    CommandSwitches verify;      // SpeedButton7, N14
    Switch configuration_bits;   // Button3
    CommandSwitches calibration; // Button4, N15
    Switch write_eeprom;         // EEPROM1: write data EEPROM
    Switch write_id_config;      // ID1: write ID and configuration
    Switch automatic_run;        // Button10: start or stop the automatic programming run
    Switch socket_picture;       // N22
    Switch firmware_upgrade;     // N23

    // Switches in the menus.
    Switch mute{.checked = true};          // N31: no alert sounds
    Switch speaker_tones{.checked = true}; // N39: alerts as tones on the speaker (edition with a sound choice)
    Switch sound_card_waves;               // N40: alerts as the wave files on the sound card
    Switch skip_device_id_check;           // N32: no device-ID check
    Switch no_success_box;                 // N33: no message box after programming
    Switch reload_changed_file;            // N35: reload the image file when it changes
    Switch n_calchip{.checked = true}; // keep the chip's own calibration values
    Switch N_calfile;             // use the image's calibration values
    Switch N_autoprog;
    Switch N_ICSP;
    Switch N_chip_not;
    Switch UseVPPFirstProgramEntry1;

    // Labels that a chip enables or greys.
    Switch lab_fuse, lab_id1, user_id_title, lab_cal, lab_band;
};

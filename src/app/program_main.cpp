#include "app/program_main.h"

#include "app/main_window.h"
#include "app/qt_dialogs.h"
#include "app/qt_translation.h"
#include "app/window_font.h"
#include "platform/alsa_sound.h"
#include "platform/file_stamp.h"
#include "platform/qt_clock.h"
#include "platform/qt_serial_port.h"
#include "platform/quit_signals.h"

#include <QApplication>
#include <QTimer>
#include <QTranslator>

int program_main(int argc, char** argv, const Edition& ed)
{
    QuitSignals::catch_signals();
    QApplication app(argc, argv);
    // Without the file Qt's buttons stay English; the program runs all the same.
    QTranslator qt_texts;
    install_qt_translation(qt_texts, ed);
    // The dialogs and message boxes too.
    QApplication::setFont(window_font());
    int rc = 0;
    {
        // A termination request closes the window as its close box does: a
        // command that waits on the board ends first, then the settings are
        // written. One that comes during the start-up closes the window as
        // soon as it is shown.
        TForm1* shown = nullptr;
        bool asked = false;
        QuitSignals quit([&] {
            if (!shown) {
                asked = true;
                return;
            }
            shown->close();
            // A box waiting for an answer would hold the program: it closes as
            // by Escape (OK, or No for a question).
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        // The real machine behind the window's seams.
        QtClock clock;
        QtSerialPort port;
        QtPortLister lister;
        AlsaSound sound;
        DiskFileStamps stamps;
        QtDialogs dialogs;
        TForm1 form(ed, QCoreApplication::applicationDirPath(),
                    Seams{.clock = clock,
                          .port = port,
                          .lister = lister,
                          .sound = sound,
                          .stamps = stamps,
                          .dialogs = dialogs});
        dialogs.parent = &form;
        form.show();
        shown = &form;
        if (asked)
            QTimer::singleShot(0, &form, &QWidget::close);
        rc = form.run_until_closed();
        shown = nullptr;
    }
    return rc;
}

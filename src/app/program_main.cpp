#include "app/program_main.h"

#include "app/main_window.h"

#include <QApplication>

int program_main(int argc, char** argv, const Edition& ed)
{
    QApplication app(argc, argv);
    int rc = 0;
    {
        TForm1 form(ed, QCoreApplication::applicationDirPath());
        form.show();
        rc = app.exec();
        form.core().FormDestroy();
    }
    return rc;
}

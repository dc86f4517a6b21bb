#include "Form1Window.h"

#include "cp1252.h"
#include "qt_language.h"
#include "sub_Commun_ini.h"

#include <QApplication>

#include <string>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::followQtLanguage([] { return platform::settingsLanguage(sub_Commun::Get_Default_Lang); });
    // The destination folder; blanks that split it into several arguments are put back.
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += (i > 1 ? " " : "") + platform::nameToCp1252(argv[i]);
    brimsel::SystemClock clock;
    brimsel::Form1Window window(clock, commandLine);
    window.show();
    return app.exec();
}

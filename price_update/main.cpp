/*
 * Installs the language callback before the window is built, then hands control to Qt's event
 * loop.
 */
#include "Form1Window.h"

#include "qt_language.h"
#include "sub_Commun_ini.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::followQtLanguage([] { return platform::settingsLanguage(sub_Commun::Get_Default_Lang); });
    orva::Form1Window window;
    window.start();
    return app.exec();
}

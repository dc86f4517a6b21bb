/*
 * Opens the price import window and runs the Qt event loop.
 */
#include "Form1Window.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    orva::Form1Window window;
    window.start();
    return app.exec();
}

/*
 * Hands the arguments to Run_Installer and returns its result as exit code.
 */
#include "Form1Window.h"

int main(int argc, char **argv)
{
    return installer::Run_Installer(argc, argv);
}

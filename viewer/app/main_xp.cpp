/*
 * Starts the XP edition, set before Run_Viewer takes control.
 */
#include "sub_Routines_main.h"
#include "viewer_windows.h"

int main(int argc, char **argv)
{
    sub_Routines::Set_Edition(sub_Routines::Edition::XP);
    return orva::Run_Viewer(argc, argv, orva::Xp_Windows());
}

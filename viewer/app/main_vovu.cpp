#include "sub_Commun_exit.h"
#include "sub_Routines_main.h"

int main()
{
    sub_Routines::Set_Edition(sub_Routines::Edition::VoVU);
    // No main window yet: showing it ends the run the normal way.
    sub_Routines::Show_Main_Window = [] { sub_Commun::Clean_Up_And_End(); };
    sub_Routines::Main();
    // Reached when the start failed before the window: nothing was written to
    // the work folder yet, so this only removes the empty folder and ends.
    sub_Commun::Clean_Up_And_End();
    return 0;
}

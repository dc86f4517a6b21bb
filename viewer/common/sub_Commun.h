#pragma once

// The shared routines of the viewer's common module.
#include "sub_Commun_busy.h"
#include "sub_Commun_exit.h"
#include "sub_Commun_files.h"
#include "sub_Commun_html.h"
#include "sub_Commun_ini.h"
#include "sub_Commun_text.h"

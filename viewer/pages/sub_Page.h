#pragma once

// The drawing page composition: label zone, header, part list and their text
// lines, the picking-list line and the price text.
#include "frmPage_lines.h"
#include "sub_Page_header.h"
#include "sub_Page_partlist.h"
#include "sub_Page_picage.h"
#include "sub_Page_refs.h"
#include "sub_Page_rows.h"
#include "sub_Page_validity.h"
#include "sub_Page_worktables.h"
#include "sub_Page_zone.h"

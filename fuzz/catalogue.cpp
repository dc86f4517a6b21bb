// A hostile catalogue (values of any type, nulls, missing columns and
// tables) read by the level pages, the drawing page's header and part list and
// the searches, over the staged disc's templates. The input's #POS line is the
// position (SMOD, GRP, SGRP, RUB, CODMOD), its #FIND line what the searches
// are given.
#include "catalogue_input.h"
#include "catalogue_run.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static fuzz::CatalogueRun run;
    const fuzz::CatalogueInput input(std::string_view(reinterpret_cast<const char *>(data), size));
    run.start(input.write(fuzz::workFolder()), fuzz::CatalogueRun::dataFolder(), input.setting("POS"));
    run.levelPages();
    run.drawingPage();
    run.searches(input.setting("FIND"));
    return 0;
}

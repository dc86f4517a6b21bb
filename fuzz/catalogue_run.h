#pragma once

// The viewer's readers of a catalogue, run as the windows run them, on fakes
// of the controls: the level pages, the drawing page and the searches. The
// templates and settings come from the staged sample disc ($ORVA_FUZZ_STAGE).

#include "catalogue_input.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fuzz {

class CatalogueRun {
public:
    CatalogueRun();
    ~CatalogueRun();

    // The staged disc's data folder (templates, pictures, databases).
    static std::filesystem::path dataFolder();

    // Opens the catalogue over the templates of data at the position given
    // as SMOD, GRP, SGRP, RUB, CODMOD.
    void start(const CatalogueDatabases &databases, const std::filesystem::path &data,
               const std::vector<std::string> &position);
    // The model, group, sub-group and page-list pages.
    void levelPages();
    // The drawing page's header and part list, and the pages a step shows.
    void drawingPage();
    // Each search with the values typed as NUMPR, VEHICULE, MOTEUR, NUMFAIS,
    // SMOD, MINE, PAYS.
    void searches(const std::vector<std::string> &typed);

private:
    // The fakes record what they are asked: made anew for each input.
    struct Controls;
    std::unique_ptr<Controls> m_controls;
};

} // namespace fuzz

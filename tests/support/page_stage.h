#pragma once

#include "database.h"
#include "files.h"
#include "folders.h"
#include "sub_Declare.h"
#include "test_paths.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// The shared state a page window works on, over the staged sample disc in
// French, with a work folder (ROOT/temp), a program folder (ROOT/program) and a
// Windows directory (ROOT/windir) of its own, ROOT being a fresh folder of
// that name. The empty path when no sample disc is staged.
inline std::filesystem::path stagePageState(const std::string &name)
{
    namespace fs = std::filesystem;
    const fs::path stage = testsupport::stageDir();
    const fs::path data = stage / "disc" / "DATA";
    if (!fs::exists(data / "ORVA_ALL.MDB"))
        return {};
    orva::resetDeclare();
    const fs::path root = testsupport::freshDir(name);
    const fs::path work = root / "temp";
    const fs::path program = root / "program";
    fs::create_directories(work);
    fs::create_directories(program);
    fs::create_directories(root / "windir");
    setenv("ORVA_WINDIR", (root / "windir").c_str(), 1);
    platform::setProgramDir(program);
    fs::copy_file(testsupport::pristineProgramDir() / "infobulles.ini", program / "infobulles.ini");
    fs::copy_file(testsupport::pristineProgramDir() / "ORVA_WORK.MDB", work / "ORVA_WORK.MDB");
    auto &d = sub_Declare;
    d.IniName = "ORVA.INI";
    d.HtmlDir = platform::textFromPath(data);
    d.DrawingsDir = platform::textFromPath(data / "Dessins");
    d.TempDir = platform::textFromPath(work);
    d.TailleX = "472";
    d.TailleY = "558";
    d.PicageLast = -1;
    d.Position.Language = "FR";
    d.DbAll = platform::Database::open(data / "ORVA_ALL.MDB", platform::OpenMode::SharedReadOnly);
    d.DbLang = platform::Database::open(data / "FR" / "ORVA_FR.MDB", platform::OpenMode::SharedReadOnly);
    d.DbWork = platform::Database::open(work / "ORVA_WORK.MDB", platform::OpenMode::SharedWritable);
    return root;
}

// stagePageState, as a yes or no.
inline bool stageSampleDisc(const std::string &name)
{
    return !stagePageState(name).empty();
}

// The position of the sample page R211 1 <sgrp><rub>, whose drawing is a
// loose TIFF.
inline void samplePosition(const std::string &sgrp = "1A0", const std::string &rub = "001")
{
    auto &pos = sub_Declare.Position;
    pos.SMOD = "R211";
    pos.GRP = "1";
    pos.SGRP = sgrp;
    pos.RUB = rub;
}

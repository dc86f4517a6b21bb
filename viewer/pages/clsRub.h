#pragma once

#include "database.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The rubrique page of the current sub-group (tmpRubriques.HTM): a link for
// each drawing page with the application texts of the page, in two columns;
// and the same list in one column as the shortcut list (tmpRaccourci.HTM).
class clsRub {
public:
    clsRub();

    // Link mode flag; the pages always carry navigation: links.
    bool ForWeb = false;

    // Builds the entry table for the current position and writes both pages;
    // sub_Declare.LastPage then names tmpRubriques.HTM. For data versions
    // above "2.5" the position's SGRP is split at its "." into SGRP and SNUM.
    // An error is recorded in sub_Declare.LastErrNumber and LastErrText; a run
    // that fails before the rubrique page is complete leaves both pages empty.
    void Lister_Rubriques();

private:
    // One pass over the rows of rs: page pass (rows of T_PG, untitled
    // entries) or label pass (rows of T_LIB, entries with their texts).
    void Add_Rubriques(platform::Recordset &rs, std::uint8_t attributeCount, bool pagePass);
    // Stores the entry of the page gathered by a pass.
    void Store_Entry(const std::string &key, std::string pageText);
    std::string Attribute_Label(const std::string &code);
    std::string Page_List_Table();
    std::string Shortcut_Table() const;

    std::vector<std::string> Entries; // 1000 slots
    std::int16_t EntryCount = -1;
    // Attribute labels looked up during one run.
    std::map<std::string, std::string> m_labels;
};

#pragma once

#include <string>

// The sub-group page of the current group: a table of text links and a run of
// picture links, one of each for every sub-group row, leading to the
// sub-group's rubriques.
class clsSGRP {
public:
    // Link mode flag; the pages always carry navigation: links.
    bool ForWeb = false;

    // Writes tmpSgroups.HTM into the work folder and names it in
    // sub_Declare.LastPage. An error is recorded in sub_Declare.LastErrNumber
    // and LastErrText; a run that fails leaves that page empty.
    void Lister_sGroups();

private:
    // The picture name (without extension) for a six-character page key of a
    // laser-cut sub-model: the key's own picture, else the largest picture of
    // its sub-group not above the key, else the smallest; "ZZZZZZ" when the
    // sub-group has none. More than 99 pictures of one sub-group raise error 9.
    std::string Find_Sgrp_Picture(const std::string &key);
};

#pragma once

#include "database.h"

#include <cstdint>
#include <string>

// Fixed-width records of a T_PG row (part line) and a T_LIB row (label line).
// Every text field always holds exactly its width in characters (cp1252).

struct PageLine {
    static constexpr int kNumPage = 13, kNUMIMG = 8, kSGrp = 3, kREPERE = 2, kRANG = 2, kNumPR = 7, kCoef = 2,
                         kDESPR = 15, kDESCOMP = 20, kATT = 8, kREFA = 1, kNLF = 1, kVAL = 21, kOBSLIG = 59,
                         kCODCOUL = 3, kCODMAT = 4, kDROITG = 1, kLSTNFP = 7, kENLI = 17, kENLICOD = 1, kREMPL = 7,
                         kCOEFn = 3;

    std::int32_t NumLigne = 0;
    std::string numPage;
    std::string NUMIMG;
    std::int16_t GRP = 0;
    std::string sGrp;
    std::string REPERE;
    std::string RANG;
    std::string numPR;
    std::string Coef;
    std::string DESPR;
    std::string DESCOMP;
    std::string ATT1, ATT2, ATT3, ATT4, ATT5, ATT6, ATT7, ATT8, ATT9, ATT10, ATT11, ATT12, ATT13, ATT14;
    std::string REFA;
    std::string NLF;
    std::string VALDEB;
    std::string VALFIN;
    std::string OBSLIG;
    std::string CODCOUL;
    std::string CODMAT;
    std::string DROITG;
    std::string LSTNFP;
    std::string ENLIDEB;
    std::string ENLICODDEB;
    std::string ENLIFIN;
    std::string ENLICODFIN;
    std::string REMPL1;
    std::string COEF1;
    std::string REMPL2;
    std::string COEF2;
    std::string REMPL3;
    std::string COEF3;
    std::string REMPL4;
    std::string COEF4;

    bool operator==(const PageLine &) const = default;
};

struct LabelLine {
    static constexpr int kNumPage = 13, kFOUR = 15, kREF = 19, kVAL = 21, kATT = 8, kLIBAF = 1, kENLI = 17,
                         kTOPLIBAF = 1;

    std::int32_t NumLigne = 0;
    std::string numPage;
    std::string FOUR;
    std::string REFA;
    std::string REFD;
    std::string VALDEB;
    std::string VALFIN;
    std::string ATT1, ATT2, ATT3, ATT4, ATT5, ATT6, ATT7, ATT8;
    std::string LIBAFP;
    std::string LIBAFV;
    std::string ENLIDEB;
    std::string ENLIFIN;
    std::string TOPLIBAF;

    bool operator==(const LabelLine &) const = default;
};

namespace Sub_Bdd {

// The character the data hold where a blank is meant (cp1252 0x9D).
inline constexpr char kSpecialBlank = '\x9D';

// Blanks every text field (at its width) and sets GRP to 0; NumLigne stays.
void Clear_Page_Line(PageLine &line);
void Clear_Label_Line(LabelLine &line);

// The current row of a T_PG query as a record. Never fails: a column that
// cannot be read leaves its field blank (0 for NumLigne and GRP). Values are
// fitted to their widths untrimmed, special blanks become blanks, and the
// coefficients pass Format_Coef on their whole text before they are fitted.
PageLine Read_Page_Line(const platform::Recordset &rows);
// The same into line, every field of it set: a walk over many rows keeps
// its texts' storage.
void Read_Page_Line(const platform::Recordset &rows, PageLine &line);

// The current row of a T_LIB query as a record: texts trimmed and fitted,
// special blanks turned into blanks except in ENLIDEB, ENLIFIN and TOPLIBAF,
// a blank LIBAFV taking LIBAFP, a TOPLIBAF other than "F" blanked. Throws
// (platform::DbError) when a column is missing or there is no current row.
LabelLine Read_Label_Line(const platform::Recordset &rows);

// A coefficient text normalised: the part between the first "(" and the last
// ")" after it when there is a "(", read as a number; "" for 0, else the
// rounded whole number with at least two digits ("3" -> "03"). Never fails.
std::string Format_Coef(const std::string &text);

} // namespace Sub_Bdd

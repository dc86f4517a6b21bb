#pragma once

#include "database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The work tables of a drawing page (T_LIB_POSTE: attribute lines, T_LIB_VALID:
// validities and line observations), the code filter and the validity text.
namespace sub_Page {

// The text line number of the part being built (the part list owns it).
extern int16_t LineNo;

// Deletes every row of both tables of sub_Declare.DbWork; false on an error.
bool Empty_Work_Tables();

// A row of T_LIB_POSTE (NL, ATTR, NUMLIGNE, NUMPR) into sub_Declare.DbWork.
bool Insert_Lib_Poste(int NL, const std::string &ATTR, int32_t NUMLIGNE, const std::string &NUMPR);

// A row of T_LIB_VALID (NUMLIGNE, VALIDITE, TYPE, NUMPR) into sub_Declare.DbWork.
bool Insert_Lib_Valid(int NUMLIGNE, const std::string &VALIDITE, const std::string &TYPE,
                      const std::string &NUMPR);

// A row of T_LIB_VALID as the validity lines read it. A row whose NUMLIGNE,
// VALIDITE or TYPE cannot be read is not readable; NUMLIGNE is nullopt when it
// is no number.
struct ValidRow {
    std::optional<double> NUMLIGNE;
    std::string VALIDITE;
    std::string TYPE;
    std::string NUMPR;
    bool readable = true;
};

// A row of T_LIB_POSTE.
struct PosteRow {
    platform::DbValue NL;
    std::string ATTR;
    platform::DbValue NUMLIGNE;
    std::string NUMPR;
};

// The sets of T_LIB_VALID rows that the zone and part list lines are laid
// from, each in the order its query gives.
enum class ValidRows {
    All,             // every row, in stored order
    FirstSlotFromTo, // NUMLIGNE 0, TYPE 1 or 2
    Middle,          // NUMLIGNE above 0 and below 9
    MiddleByType,    // the same ordered by TYPE
    SlotByType,      // NUMLIGNE given, ordered by TYPE
    LastSlotTo,      // NUMLIGNE 0 or 9, TYPE 3
};

// Where the work tables' rows are read from.
class WorkSource {
public:
    virtual ~WorkSource() = default;
    // The rows of a set (SlotByType: of slot); a failure gives the rows read
    // before it.
    virtual std::vector<ValidRow> Valid(ValidRows set, const platform::DbValue &slot = {}) = 0;
    // The rows of T_LIB_POSTE ordered by NUMLIGNE; throws as the database
    // does.
    virtual std::vector<PosteRow> Poste_By_Line() = 0;
};

// The work tables of sub_Declare.DbWork.
WorkSource &Work_Database();

// The rows of a query of T_LIB_VALID read as the validity lines read them.
std::vector<ValidRow> Read_Valid_Rows(const std::string &query, const platform::DbValues &params);

// The work tables during a part list build, held in memory: a part's lines
// store their rows here, its attribute and validity lines are laid from here,
// and the tables get their end state written once, when the page is built. A
// table that could not be emptied as the build began takes no rows, as its
// statements would fail. The rows read are those the queries of
// sub_Declare.DbWork would give.
class Work_Tables_In_Memory : public WorkSource {
public:
    // Empties both tables of sub_Declare.DbWork.
    Work_Tables_In_Memory();

    // The validity joins the slot of the line before when the same validity
    // of the same part lies there (the first such row, in stored order, moves
    // to LineNo), or is added under LineNo; both compared as the columns
    // compare them.
    void storeValidity(const std::string &validity, const std::string &type, const std::string &numPR);
    // A row of T_LIB_VALID; false when the table takes none.
    bool addValid(int slot, const std::string &validity, const std::string &type, const std::string &numPR);
    // A row of T_LIB_POSTE under LineNo.
    void addAttributes(const std::string &codes, std::int32_t numLigne, const std::string &numPR);
    // Empties both tables; false when one of them takes no rows.
    bool clear();
    // The part of the first attribute row, or of the first validity row;
    // empty when there is none.
    std::string firstAttributePart() const;
    std::string firstValidityPart() const;

    std::vector<ValidRow> Valid(ValidRows set, const platform::DbValue &slot = {}) override;
    std::vector<PosteRow> Poste_By_Line() override;

    // Writes the rows held into sub_Declare.DbWork, in the order stored, in
    // one statement a table.
    void writeEndState() const;

private:
    bool m_posteOk;
    bool m_validOk;
    std::vector<PosteRow> m_poste;
    std::vector<ValidRow> m_valid;
};

// The width-character slices of text that list does not contain, each padded
// to width, without repeats. width is at least 1.
std::string Filter_Codes(const std::string &list, const std::string &text, int16_t width);

// The 42-character validity text of four validity codes, then "¤", then the
// type ("1" from only, "2" from and to, "3" to only; empty when none is set).
// May set LineNo to 255.
std::string Get_Validity_Text(std::string VALDEB, std::string VALFIN, std::string ENLIDEB,
                              std::string ENLIFIN, bool PageLevel);

// Splits a Get_Validity_Text result at its "¤".
struct ValidityText {
    std::string text;
    std::string type;
};
ValidityText Split_Validity(const std::string &value);

} // namespace sub_Page

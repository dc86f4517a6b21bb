/*
 * Builds the part list of the current page as an HTML table and puts the same rows into the print
 * block and into a file of the work folder. The page's lines and observations are read first;
 * PartListBuilder then walks the lines, rebuilds four cells for each and closes a table row when
 * the part number changes. Texts settled only at the end of a row stand in the cells as %DESPR%,
 * %FOURN% and %ATTR% until then. Validities and attribute codes go through work tables in memory,
 * which reach the database after the walk, while the shared counter LineNo counts the changes of
 * codes within a part.
 */
#include "sub_Page_partlist.h"

#include "frmPage_lines.h"
#include "sub_Page_db.h"
#include "sub_Page_files.h"
#include "sub_Page_refs.h"
#include "sub_Page_rows.h"
#include "sub_Page_util.h"
#include "sub_Page_validity.h"
#include "sub_Page_worktables.h"

#include "Sub_Bdd_records.h"
#include "failures.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Routines_pagecode.h"
#include "ui.h"
#include "vbstring.h"

#include <cassert>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace sub_Page {

using namespace detail;

std::string PrevAttr;

bool Has_Replacement(const PageLine &line)
{
    // REMPL2 to REMPL4 do not count by themselves: a line with only those filled is shown as not
    // replaced.
    return !platform::isBlank(line.REMPL1) || !platform::isBlank(line.LSTNFP);
}

std::string Get_Line_Attributes(const PageLine &line)
{
    std::string codes;
    for (const std::string *att : {&line.ATT1, &line.ATT2, &line.ATT3, &line.ATT4, &line.ATT5, &line.ATT6,
                                   &line.ATT7, &line.ATT8, &line.ATT9, &line.ATT10, &line.ATT11, &line.ATT12,
                                   &line.ATT13, &line.ATT14})
        if (!platform::isBlank(*att))
            codes += *att; // as stored: a blank sign keeps the 8-character width of the run
    return Filter_Codes(sub_Declare.ZoneAtt, codes, 8);
}

namespace {

// What a line stores: its validity (when not blank) and its attribute codes
// (when any).
struct LineRows {
    std::string validity;
    std::string type;
    std::string codes;
};

LineRows lineRows(const PageLine &line)
{
    const ValidityText v =
        Split_Validity(Get_Validity_Text(line.VALDEB, line.VALFIN, line.ENLIDEB, line.ENLIFIN, false));
    // Filtered before any blanks are put in front, so the 21-character steps start at the first
    // character of the split text.
    LineRows rows{Filter_Codes(sub_Declare.ZoneValid, v.text, 21), v.type, {}};
    if (platform::isBlank(line.VALDEB)) {
        // The blanks of the start's whole width put the end in its column.
        assert(line.VALDEB.size() == PageLine::kVAL);
        rows.validity = line.VALDEB + rows.validity;
    }
    rows.codes = Get_Line_Attributes(line);
    return rows;
}

// Stores the line's rows through store, recording a failure.
void storeLine(const PageLine &line, const std::function<void(const LineRows &)> &store)
{
    sub_Declare.LastErrNumber = 0;
    sub_Declare.LastErrText.clear();
    try {
        // lineRows runs inside the try as well, so a validity that cannot be worked out is
        // recorded like a failed store and the walk goes on with the next line.
        store(lineRows(line));
    } catch (const std::exception &e) {
        recordError(e);
    }
}

// The line's rows into the work tables held in memory.
void storeLine(const PageLine &line, Work_Tables_In_Memory &part)
{
    storeLine(line, [&](const LineRows &rows) {
        // Tested for blank and not for empty: a line with a blank start has those blanks in front
        // even when no validity text is left, and that must not become a row.
        if (!platform::isBlank(rows.validity))
            part.storeValidity(rows.validity, rows.type, line.numPR);
        if (!rows.codes.empty())
            part.addAttributes(rows.codes, line.NumLigne, line.numPR);
    });
}

// The validity into T_LIB_VALID by PartRows::storeValidity's rule, on the
// table itself. A failure stores nothing.
void storeValidity(const std::string &validity, const std::string &type, const std::string &numPR)
{
    const DbHandle &db = sub_Declare.DbWork;
    try {
        if (!db)
            return;
        // Moves a validity that goes on from the line before instead of storing it again. With
        // LineNo 3, a row of the same part and text at NUMLIGNE 2 becomes NUMLIGNE 3 and nothing
        // is inserted. The WHERE already fixes VALIDITE and NUMPR, so only NUMLIGNE and TYPE can
        // change, and LIMIT 1 moves a single row when several match.
        const std::int64_t moved =
            db->execute("UPDATE T_LIB_VALID SET NUMLIGNE = NUMLIGNE + 1, VALIDITE = ?1, TYPE = ?2, NUMPR = ?3 "
                        "WHERE rowid = (SELECT rowid FROM T_LIB_VALID WHERE NUMLIGNE=?4 AND VALIDITE=?1 AND NUMPR=?3 "
                        "ORDER BY rowid LIMIT 1)",
                        {validity, type, numPR, LineNo - 1});
        if (moved == 0)
            Insert_Lib_Valid(LineNo, validity, type, numPR);
    } catch (const std::exception &e) {
        platform::Log_Swallowed(e.what());
    }
}

} // namespace

void Store_Line_Validity(const PageLine &line)
{
    // Makes the same choices as the storing in memory, but on the database tables. storeValidity
    // keeps its database errors to itself, so the attribute codes are still stored after one.
    storeLine(line, [&](const LineRows &rows) {
        if (!platform::isBlank(rows.validity))
            storeValidity(rows.validity, rows.type, line.numPR);
        if (!rows.codes.empty())
            Insert_Lib_Poste(LineNo, rows.codes, line.NumLigne, line.numPR);
    });
}

namespace {

std::string sideWord(const PageLine &line)
{
    // Any value other than "D" gives the GAUCHE word, a blank too, so callers test DROITG for
    // blank first.
    return line.DROITG == "D" ? sub_Declare.DROITE : sub_Declare.GAUCHE;
}

// A material or colour row: the code as stored and its label.
std::string codeRow(const std::string &table, const std::string &column, const std::string &code)
{
    // The lookup uses the trimmed code while the cell shows it as stored. Without a label the code
    // stands alone.
    const std::string label = lookupText(sub_Declare.DbLang, table, "LIB", column + "=?", {platform::trim(code)});
    std::string text = escapeHtml(code);
    if (!label.empty())
        text.append(" ").append(escapeHtml(label));
    return Build_Cell_Row("left", text);
}

std::string partLink(const PageLine &line, bool replaced)
{
    const std::string pr = escapeHtml(line.numPR);
    const std::string link = "<a href=\"NAVIGATION:PR(" + pr + ")\">" + pr + "</a>";
    // A replaced part goes left in italics because addReplacementRows puts its replacements below
    // it in the same cell, right-aligned and bold.
    return replaced ? Build_Cell_Row("left", "<i>" + link + "</i>") : Build_Cell_Row("right", "<b>" + link + "</b>");
}

std::string designation(const PageLine &line)
{
    return "<B>" + escapeHtml(platform::trim(line.DESPR)) + " </B>";
}

// The attribute and validity lines of part numPR as cell rows, laid from the
// work tables held in work; page holds the line observations of the page.
std::string attributeRows(const std::string &numPR, const LineObservations &page, Work_Tables_In_Memory &work)
{
    const auto layAll = [&] {
        Lay_Validity_Rows(frmPage_Lines().lstLignes, ListBase, work.Valid(ValidRows::All, {}), false,
                          ValidityVariant::PartList);
    };
    // The order of the steps matters. The validities have to be laid before clear() empties the
    // tables, and the observations are stored after it, so that the second laying adds them alone
    // and does not repeat the validities.
    frmPage_Lines().Rebuild_Zone_Lines(false, work);
    if (!work.firstAttributePart().empty())
        layAll();
    const bool emptied = work.clear();
    const std::optional<std::string> stored =
        Store_Line_Observations(numPR, page, [&](int rank, const std::string &obs, const std::string &part) {
            return work.addValid(rank, obs, "X", part);
        });
    std::string s;
    if (emptied) {
        // The tables hold the observations just stored, and nothing else.
        s = stored.value_or(std::string());
    } else {
        // The tables were not emptied, so older rows may still be there; the first part found in
        // them, attributes before validities, decides whether a second laying is needed.
        s = work.firstAttributePart();
        if (s.empty())
            s = work.firstValidityPart();
    }
    if (!s.empty())
        layAll();

    const LineList &list = frmPage_Lines().lstLignes;
    std::string rows;
    for (int i = 0; i < list.ListCount(); ++i) {
        std::string text = escapeHtml(list.List(i).value_or(std::string()));
        // Comes after the escaping, which would otherwise spoil any markup put in for the leading
        // blanks.
        sub_Commun::Convert_Leading_Spaces(text);
        rows += Build_Cell_Row("", text);
    }
    return rows;
}

// The walk over the page's lines: the cells of the row being built and the
// flags that decide what a row shows.
class PartListBuilder {
public:
    explicit PartListBuilder(LineObservations observations) : m_observations(std::move(observations))
    {
        Sub_Bdd::Clear_Page_Line(m_blank);
    }

    // Walks the page's lines in stored order.
    void run(std::deque<PageLine> &lines)
    {
        bool rowWritten = false;
        // For parts A, A, B the first step builds A's cells and writes nothing, the second builds
        // them anew and closes the row because B follows, and the third builds B and leaves its
        // row to endLastRow.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            rowWritten = false;
            m_cur = &lines[i];
            buildCells();
            if (Has_Replacement(*m_cur))
                addReplacementRows();
            // Has to be compared before m_prev moves on; afterwards both pointers name the same
            // line.
            if (m_cur->DESPR != m_prev->DESPR)
                m_showDesc = true;
            // From here to the end of the step m_prev is the line just built and m_cur the one
            // after it; endRow relies on that. The deque does not grow during the walk, so the
            // pointers stay good.
            m_prev = m_cur;
            if (i + 1 == lines.size())
                break;
            m_cur = &lines[i + 1];
            PrevAttr = Get_Line_Attributes(*m_prev);
            // Lines with equal codes share a number: codes X, X, Y within one part give LineNo 1,
            // 1, 2. endRow sets it back to 1 for the next part.
            if (PrevAttr != Get_Line_Attributes(*m_cur))
                ++LineNo;
            const std::string nextCallout = m_cur->REPERE;
            const std::string nextDesc = m_cur->DESPR;
            if (m_cur->numPR != m_prev->numPR) {
                endRow(nextCallout, nextDesc);
                rowWritten = true;
            }
            // Set after endRow, which still needs the value of the step before: whether the line
            // it closes has the description of the line above it.
            m_sameDesc = m_cur->DESPR == m_prev->DESPR;
            m_rememberedCallout = nextCallout;
            m_rememberedDesc = nextDesc;
        }
        // The last line leaves the loop before it could end its row, so its part is closed here. A
        // page without lines comes here too, with m_prev still on the blank line and empty cells.
        if (!rowWritten)
            endLastRow();
    }

    // Moves the rows out, so call it once, after run.
    std::string takeRows() { return std::move(m_rows); }

    // Writes the work tables' end state.
    void writeWorkTables() const { m_work.writeEndState(); }

private:
    void buildCells()
    {
        const PageLine &l = *m_cur;
        const bool replaced = Has_Replacement(l);
        // The cells are assigned and not added to: for several lines of one part the row shows the
        // last of them, and the earlier ones live on only through their stored validities and
        // codes.
        m_cells.cell1 = Build_Cell_Row("center", m_showCallout ? escapeHtml(l.REPERE) : std::string(" "));
        m_cells.cell2 = partLink(l, replaced);
        m_cells.cell3 = Build_Cell_Row("center", escapeHtml(l.Coef));

        // run may still switch the designation on after this call, so a placeholder keeps its
        // place until the row is closed.
        std::string desc = "%DESPR%";
        if (!platform::isBlank(l.DROITG))
            desc += "<B>" + escapeHtml(sideWord(l)) + "</B>";
        if (!platform::isBlank(l.DESCOMP))
            desc.append(" ").append(escapeHtml(platform::trim(l.DESCOMP)));
        std::string cell4 = Build_Cell_Row("left", desc);
        if (!platform::isBlank(l.CODMAT))
            cell4 += codeRow("T_MAT", "CODMAT", l.CODMAT);
        if (!platform::isBlank(l.CODCOUL))
            cell4 += codeRow("T_COUL", "CODCOUL", l.CODCOUL);
        // Every line of a run carries the supplier reference flag of its first line.
        if (m_cur->numPR == m_prev->numPR)
            m_cur->REFA = m_prev->REFA;
        cell4 += Build_Cell_Row("left", "%FOURN%");
        if (const std::string t = readOnce(m_repere, l.numPR, Get_Repere_Text); !t.empty())
            cell4 += Build_Cell_Row("left", t);
        if (const std::string t = readOnce(m_faisceau, l.numPR, Get_Faisceau_Text); !t.empty())
            cell4 += Build_Cell_Row("left", t);
        // Also sets LastErrNumber to 0, so a failure of the texts above no longer shows there
        // afterwards.
        storeLine(*m_cur, m_work);
        m_cells.cell4 = cell4 + "%ATTR%";
    }

    // A part's reference text, read once for each part of the page: the
    // catalogue does not change while it is open. A read that failed is not
    // kept.
    using TextOf = std::string (*)(const std::string &);
    static std::string readOnce(std::map<std::string, std::string> &read, const std::string &numPR, TextOf textOf)
    {
        if (const auto it = read.find(numPR); it != read.end())
            return it->second;
        std::string text = textOf(numPR);
        // An empty text alone does not tell a failure from a part without references; the error
        // number does. An empty text read without error is kept too, which saves asking again for
        // such a part.
        if (sub_Declare.LastErrNumber == 0)
            read.emplace(numPR, text);
        return text;
    }

    void addReplacementRows()
    {
        const PageLine &l = *m_cur;
        // LSTNFP is shown only when all four REMPL fields are blank; a single filled one takes its
        // place.
        const bool onlyList = !platform::isBlank(l.LSTNFP) && platform::isBlank(l.REMPL1) && platform::isBlank(l.REMPL2) && platform::isBlank(l.REMPL3) &&
                              platform::isBlank(l.REMPL4);
        if (onlyList) {
            m_cells.cell2 += Build_Cell_Row("right", "<B>" + escapeHtml(platform::trim(l.LSTNFP)) + "</B>");
            // A blank row, so that the quantity cell gets as many rows as the part cell.
            m_cells.cell3 += Build_Cell_Row("center", " ");
            return;
        }
        // With REMPL1 and REMPL2 filled, the cell gets one row starting with "RP" and one starting
        // with "+".
        m_cells.cell2 += Build_Cell_Row("right", "<B>RP " + escapeHtml(l.REMPL1) + "</B>");
        for (const std::string *r : {&l.REMPL2, &l.REMPL3, &l.REMPL4})
            if (!platform::isBlank(*r))
                m_cells.cell2 += Build_Cell_Row("right", "<B>+ " + escapeHtml(*r) + "</B>");
        m_cells.cell3 += Build_Cell_Row("center", escapeHtml(l.COEF1));
        for (const std::string *c : {&l.COEF2, &l.COEF3, &l.COEF4})
            if (!platform::isBlank(*c))
                m_cells.cell3 += Build_Cell_Row("center", escapeHtml(*c));
    }

    void replaceInCells(const std::string &find, const std::string &with)
    {
        for (std::string *cell : {&m_cells.cell1, &m_cells.cell2, &m_cells.cell3, &m_cells.cell4})
            sub_Commun::Replace_In_Place(find, with, *cell);
    }

    void fillSupplier()
    {
        // The supplier text is worked out before the replacement is called, so this test spares
        // the reading when no cells were built, as on a page without lines.
        if (contains(m_cells.cell4, "%FOURN%"))
            sub_Commun::Replace_In_Place("%FOURN%", Get_Fourn_Text(m_prev->numPR, m_prev->REFA), m_cells.cell4);
    }

    void endRow(const std::string &nextCallout, const std::string &nextDesc)
    {
        fillSupplier();
        // Meant for the next row: the callout cell of this one was already built with the old
        // flag.
        m_showCallout = nextCallout != m_rememberedCallout;
        // Arises, for example, at the second line of a part whose lines share one description:
        // m_showDesc still stands from the first line, as only endRow can switch it off. The
        // marker puts an empty row on top of the first three cells, beside the designation in the
        // fourth.
        if (m_sameDesc && m_showDesc) {
            for (std::string *cell : {&m_cells.cell1, &m_cells.cell2, &m_cells.cell3})
                cell->insert(0, kSpacerMarker);
        }
        sub_Commun::Replace_In_Place("%DESPR%", m_showDesc ? designation(*m_prev) : std::string(), m_cells.cell4);
        // Must follow the spacer and the designation, which both read the flag for this row.
        m_showDesc = nextDesc != m_rememberedDesc;
        replaceInCells(kSpacerMarker, Build_Cell_Row("center", "&nbsp;"));
        sub_Commun::Replace_In_Place("%ATTR%", attributeRows(m_prev->numPR, m_observations, m_work), m_cells.cell4);
        // The next part starts with empty tables and number 1; rows left here would show up among
        // its attributes.
        m_work.clear();
        LineNo = 1;
        m_rows += Build_Part_Row(m_cells);
    }

    void endLastRow()
    {
        sub_Commun::Replace_In_Place("%DESPR%", m_showDesc ? designation(*m_prev) : std::string(), m_cells.cell4);
        fillSupplier();
        replaceInCells(kSpacerMarker, std::string());
        // No clear() follows this time: writeWorkTables writes out what the last part left in the
        // tables.
        const std::string attributes = attributeRows(m_prev->numPR, m_observations, m_work);
        sub_Commun::Replace_In_Place("%ATTR%", attributes, m_cells.cell4);
        m_rows += Build_Part_Row(m_cells);
    }

    inline static const std::string kSpacerMarker = kMark + "DESPR" + kMark;

    LineObservations m_observations;
    Work_Tables_In_Memory m_work; // the work tables, emptied as the build begins
    std::map<std::string, std::string> m_repere;   // Get_Repere_Text by part
    std::map<std::string, std::string> m_faisceau; // Get_Faisceau_Text by part
    PageLine m_blank;               // the line before the first
    PageLine *m_cur = nullptr;      // the line being built
    // Points into the object itself, so a copied or moved builder would still refer to the old
    // one's blank line.
    PageLine *m_prev = &m_blank;
    PartRow m_cells;
    std::string m_rows;
    bool m_showCallout = true;
    bool m_showDesc = true;
    // Whether the line being built has the description of the line above it.
    bool m_sameDesc = false;
    std::string m_rememberedCallout;
    std::string m_rememberedDesc;
};

// The page's lines in stored order, with their observations; a row that
// cannot be read ends them.
struct PageLines {
    std::deque<PageLine> lines;
    std::vector<StoredObservation> observations;
};

PageLines readPage(const std::string &pageCode)
{
    PageLines page;
    auto rs = openIgnoringErrors(sub_Declare.DbLang, "SELECT * FROM T_PG WHERE NUMPAGE=?", {pageCode},
                                 platform::RecordsetType::ForwardOnly);
    if (!rs)
        return page;
    try {
        // The columns are found once for the whole query and not again for each row.
        const ObservationColumns columns = Observation_Columns(*rs);
        for (; !rs->eof(); rs->moveNext()) {
            // The line is added before it is read. After a failure lines can therefore hold one
            // entry more than observations, so the two must not be paired by index from the end.
            Sub_Bdd::Read_Page_Line(*rs, page.lines.emplace_back());
            page.observations.push_back(Read_Stored_Observation(*rs, columns));
        }
    } catch (const std::exception &e) {
        platform::Log_Swallowed(e.what());
    }
    rs->close();
    return page;
}

// The page's observations, each once, followed by "<BR>".
std::string observations(const std::string &pageCode)
{
    std::string collected;
    std::string collectedRaw;
    // Differs from the empty text, so that a first observation that is empty is not taken for a
    // repeat.
    std::string remembered = kMark + kMark + kMark;
    auto rs = openIgnoringErrors(sub_Declare.DbLang, "SELECT LIB FROM T_OBS WHERE NUMPAGE=?", {pageCode},
                                 platform::RecordsetType::Snapshot);
    if (!rs)
        return collected;
    try {
        for (; !rs->eof(); rs->moveNext()) {
            const std::string t = fieldText(*rs, "LIB");
            if (t == remembered)
                continue;
            // Looks for the text anywhere in what was collected: after "OIL SEAL", a later "SEAL"
            // is left out as well. The search runs on the unescaped copy, since t is unescaped
            // too.
            if (collectedRaw.empty() || !contains(collectedRaw, t)) {
                collectedRaw += t + "<BR>";
                collected += escapeHtml(t) + "<BR>";
            }
            remembered = t;
        }
    } catch (const std::exception &e) {
        platform::Log_Swallowed(e.what());
    }
    return collected;
}

} // namespace

std::string Build_Part_List()
{
    platform::screenCursor().setShape(platform::CursorShape::Wait);
    // Both objects live to the end of the function, so the work rows are committed only after the
    // page has been written, or when an exception leaves the function.
    WorkTransaction transaction;
    const CatalogueLookups catalogue;
    // The counter is shared and may still hold the number of an earlier build.
    LineNo = 1;
    const auto &pos = sub_Declare.Position;
    const std::string pageCode = sub_Routines::Build_Page_Code(pos.SMOD, pos.GRP, pos.SGRP, pos.RUB);

    const std::string obs = observations(pageCode);

    PageLines lines = readPage(pageCode);
    // Only the observations are moved out; lines.lines stays whole for the walk below.
    PartListBuilder builder(Order_Line_Observations(std::move(lines.observations)));
    builder.run(lines.lines);
    builder.writeWorkTables();

    std::string body = obs.empty() ? std::string() : Build_Obs_Row(obs);
    body += builder.takeRows();
    static const std::string head =
        "<html><body bgcolor=\"white\" text=\"black\" link=\"blue\" vlink=\"purple\" alink=\"red\" topmargin=\"0\" "
        "leftmargin=\"0\"><basefont face=\"Arial,Helvetica,sans-serif\">"
        "<table border=\"1\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">";
    static const std::string tail = "</table></body></html>";
    std::string page;
    page.reserve(head.size() + body.size() + tail.size() + 2); // and the line end
    page.append(head).append(body).append(tail);

    // Done before the file is opened, so the print block has its rows even when the page cannot be
    // written.
    sub_Commun::Replace_In_Place("%BODY%", body, sub_Declare.PagePrintBlock);

    const std::string path = sub_Declare.TempDir + "/tmpPage.HTM";
    sub_Declare.LastPage = path;
    try {
        PageFile file(path);
        // Hands the reserved buffer over, and the line end fits into it, so the page text is not
        // copied again.
        file.writeLine(std::move(page));
        // Without this the destructor would still write the page, but a failure would go
        // unnoticed.
        file.commit();
    } catch (const std::exception &e) {
        // Nothing of a page before or half of this one is left to be shown;
        // the path stays the page's.
        recordError(e);
        // file has been destroyed by the time the handler runs, so nothing can be written to the
        // path after the removal.
        removeFile(path);
    }
    platform::screenCursor().setShape(platform::CursorShape::Normal);
    return path;
}

} // namespace sub_Page

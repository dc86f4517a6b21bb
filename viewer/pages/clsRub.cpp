/*
 * Writes two pages for the current sub-group, the list tmpRubriques.HTM and the shortcut list
 * tmpRaccourci.HTM. Lister_Rubriques sends the rows of T_PG and then of T_LIB through
 * Add_Rubriques, which joins adjacent rows of a page into one entry. Page_List_Table removes
 * doubles, sorts and lays out the entries, and Shortcut_Table reads what it leaves, so the order
 * of these calls is fixed. They share Entries and EntryCount; until the layout EntryCount is the
 * index of the last entry, -1 meaning none. Errors are recorded in sub_Declare.
 */
#include "clsRub.h"

#include "sub_Quarvel.h"
#include "sub_Page_rows.h"
#include "sub_Page_util.h"

#include "Sub_Bdd.h"
#include "files.h"
#include "sub_Commun_html.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Routines_pagecode.h"
#include "sub_Routines_validity.h"
#include "vbstring.h"

#include <algorithm>
#include <array>

using namespace sub_Quarvel::level;

namespace {

// Fixed size of Entries: indexes 0 to 999 are valid, and the checks below raise kErrSubscript for
// others.
constexpr std::size_t kSlots = 1000;
const std::string kCrLf = "\r\n";
const std::string kPageListOpen = "<table border=\"0\" width=\"100%\">";
const std::string kShortcutOpen = "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\">";
const std::array<std::string, 8> kAttributes{"ATT1", "ATT2", "ATT3", "ATT4", "ATT5", "ATT6", "ATT7", "ATT8"};

// What every page text begins with: the key in capitals between brackets.
std::string head(const std::string &key)
{
    // Store_Entry and Add_Rubriques compare a page text with this exact result to see whether
    // anything has been added to it, so a key must give the same text each time.
    return "[" + orva::escapeHtml(platform::ucase(key)) + "] ";
}

// The six characters after the first "[" (from the start when there is none).
std::string pageOf(const std::string &entry)
{
    // An entry showing [35A001] gives 35A001, the value by which doubles are found. An emptied
    // entry gives an empty text.
    const auto bracket = entry.find('[');
    const std::size_t from = bracket == std::string::npos ? 0 : bracket + 1;
    return from < entry.size() ? entry.substr(from, 6) : std::string();
}

std::string cell(const std::string &content)
{
    return "<td width=\"50%\"><font size=\"1\">" + content + kCrLf + "</font></td>";
}

int fieldOf(const platform::Recordset &rs, const std::string &name)
{
    // Columns are looked up before the rows are walked, so a missing one raises an error even when
    // there are no rows.
    const int index = rs.fieldIndex(name);
    if (index < 0)
        throw platform::DbError(platform::dberr::kFieldNotFound, "Item not found in this collection.");
    return index;
}

} // namespace

clsRub::clsRub() : Entries(kSlots) {}

std::string clsRub::Attribute_Label(const std::string &code)
{
    // The code alone is the cache key, although the label also depends on the current sub-model.
    // Lister_Rubriques therefore empties the cache before and after its run.
    const auto known = m_labels.find(code);
    if (known != m_labels.end())
        return known->second;
    std::string label = sub_Page::Get_Attribute_Label(sub_Declare.Position.SMOD, code);
    m_labels.emplace(code, label);
    return label;
}

void clsRub::Store_Entry(const std::string &key, std::string pageText)
{
    // Counted up first, so that from -1 the first entry goes to slot 0. The 1001st reaches 1000
    // and raises an error; EntryCount keeps that value, and Page_List_Table then refuses the list
    // as well.
    ++EntryCount;
    if (EntryCount < 0 || static_cast<std::size_t>(EntryCount) >= kSlots)
        Raise(kErrSubscript);
    // A text that is still the bare head gets the SANS_TITRE words. This is what happens to the
    // pages from T_PG, whose rows add no text.
    if (pageText == head(key))
        pageText += " " + orva::escapeHtml(sub_Declare.SANS_TITRE);
    Entries[EntryCount] = "<a href=\"navigation:RUBRIQUE(" + orva::escapeHtml(key) + ")\">" + pageText;
}

// Walks the rows once and stores an entry when the page number changes. An error is recorded in
// sub_Declare and not passed on: entries stored before it remain, the page being gathered is lost,
// and the caller goes on.
void clsRub::Add_Rubriques(platform::Recordset &rs, std::uint8_t attributeCount, bool pagePass)
{
    orva::Declare &d = sub_Declare;
    const RunResult run = Run_Guarded([&] {
        const int numPage = fieldOf(rs, "NUMPAGE");
        std::vector<int> attributes;
        int four = -1, refA = -1, refD = -1, valDeb = -1, valFin = -1, enliDeb = -1, enliFin = -1;
        if (!pagePass) {
            four = fieldOf(rs, "FOUR");
            refA = fieldOf(rs, "REFA");
            refD = fieldOf(rs, "REFD");
            valDeb = fieldOf(rs, "VALDEB");
            valFin = fieldOf(rs, "VALFIN");
            enliDeb = fieldOf(rs, "ENLIDEB");
            enliFin = fieldOf(rs, "ENLIFIN");
            // Reads at most the eight columns of kAttributes, even if attributeCount is larger.
            for (std::size_t a = 0; a < attributeCount && a < kAttributes.size(); ++a)
                attributes.push_back(fieldOf(rs, kAttributes[a]));
        }
        const std::string word = orva::escapeHtml(d.OU) + " ";

        std::string current;
        std::string key;
        std::string pageText;
        int counter = 0;
        bool any = false;
        if (!rs.eof())
            current = sub_Commun::Empty_If_Null(rs.field(numPage));
        for (; !rs.eof(); rs.moveNext()) {
            any = true;
            const std::string n = sub_Commun::Empty_If_Null(rs.field(numPage));
            // The counter belongs to one page, so it restarts before the new page's first row is
            // looked at; if that row has attribute labels, the counter becomes 1.
            if (n != current && !key.empty())
                counter = 0;

            std::string rowText;
            if (!pagePass) {
                std::string labels;
                for (const int a : attributes) {
                    const std::string code = sub_Commun::Empty_If_Null(rs.field(a));
                    if (!code.empty())
                        labels += Attribute_Label(code) + " ";
                }
                std::string from = Text_Of(rs.field(valDeb));
                std::string to = Text_Of(rs.field(valFin));
                std::string text = sub_Routines::Join_Nonblank(Text_Of(rs.field(four)), Text_Of(rs.field(refA)),
                                                               Text_Of(rs.field(refD))) +
                                   " " + sub_Routines::Format_Validity_Range(from, to) + " " + labels;
                if (!platform::isBlank(labels))
                    ++counter;
                std::string enliFrom = Text_Of(rs.field(enliDeb));
                std::string enliTo = Text_Of(rs.field(enliFin));
                text += " " + sub_Routines::Pair_Enli_Codes(enliFrom, enliTo);
                rowText = orva::escapeHtml(platform::trim(text)) + " ";
            }

            key = platform::trim(platform::right(current, 6));
            if (pageText.empty())
                pageText = head(key);
            // key still names the page before, so the finished text is stored under it first. Only
            // then do current, key and pageText move on to this row.
            if (n != current && !key.empty()) {
                Store_Entry(key, pageText);
                current = n;
                key = platform::trim(platform::right(current, 6));
                pageText = head(key) + rowText;
            } else if (pageText.find(rowText) == std::string::npos) {
                // Puts the OU word between variants: at the second labelled row of a page the
                // counter is 2, and the word goes in front of that row's text. The first text of a
                // page follows the bare head and gets no word.
                if (pageText != head(key) && counter > 1)
                    pageText += word;
                // Reached when the page does not hold this text yet, so a repeated row is shown
                // once. In the page pass rowText is empty, which find reports as present, and
                // nothing is added.
                pageText += rowText;
            }
        }
        rs.close();
        // The loop stores a page when the next one begins, so the last page is still pending here.
        // Without rows there is nothing to store.
        if (any)
            Store_Entry(key, pageText);
    });
    if (run.Number != 0) {
        d.LastErrNumber = run.Number;
        d.LastErrText = run.Text;
    }
}

std::string clsRub::Page_List_Table()
{
    // The layout below asks for indexes up to rows + 1, past the last entry, so the bound is
    // checked at each access.
    auto at = [this](std::int32_t i) -> const std::string & {
        if (i < 0 || static_cast<std::size_t>(i) >= kSlots)
            Raise(kErrSubscript);
        return Entries[i];
    };
    auto row = [](const std::string &left, const std::string &right) {
        return "<tr>" + kCrLf + cell(left) + cell(right) + "</tr>" + kCrLf;
    };

    std::string table = kPageListOpen;
    // Zero means one entry, in slot 0. With no entry EntryCount is -1 and the other branch runs:
    // count, rows and half become 0, and one table row with an empty left cell results.
    if (EntryCount == 0) {
        table += row(at(0), "&nbsp;");
    } else {
        const std::int32_t last = EntryCount;
        if (last >= static_cast<std::int32_t>(kSlots))
            Raise(kErrSubscript);
        // Of several entries of one page the last one added stays.
        std::vector<std::string> pages(std::max<std::int32_t>(last + 1, 0));
        // Cut out once per entry, because a full list makes the loops below compare close to half
        // a million pairs.
        for (std::int32_t i = 0; i <= last; ++i)
            pages[i] = pageOf(Entries[i]);
        // Entries from T_PG were added before those from T_LIB, so a page found in both loses its
        // untitled entry and keeps the described one.
        for (std::int32_t i = 0; i <= last; ++i) {
            for (std::int32_t j = i + 1; j <= last; ++j) {
                if (Entries[j].find('[') != std::string::npos && pages[j] == pages[i]) {
                    Entries[i].clear();
                    pages[i].clear();
                }
            }
        }
        sub_Routines::Quick_Sort(Entries, false, last, 0);

        std::int32_t count = last + 1;
        // The first blank entry is taken as the end of the list, which relies on the sort having
        // put the emptied entries behind the filled ones.
        for (std::int32_t i = 0; i <= last; ++i) {
            if (platform::isBlank(Entries[i])) {
                count = i;
                break;
            }
        }
        const std::int32_t rows = count + count % 2;
        const std::int32_t half = rows / 2;
        // Five entries give rows 6 and half 3: the left column takes entries 0 to 3 and the right
        // one 4 to 7, where 5 to 7 are blank slots. Where both compared entries are blank, the
        // right cell becomes a non-breaking space.
        for (std::int32_t r = 0; r <= half; ++r)
            table += row(at(r), at(r) == at(r + half) ? std::string("&nbsp;") : at(r + half + 1));
        // From here on EntryCount is the last index that Shortcut_Table writes, rounded up to an
        // even number: five entries leave 6.
        EntryCount = static_cast<std::int16_t>(rows);
    }
    return table + "</table>" + kCrLf;
}

std::string clsRub::Shortcut_Table() const
{
    std::string table = kShortcutOpen;
    // Reads Entries without a bound check. That holds because Page_List_Table has run before and
    // leaves EntryCount at 998 at most; a longer list raises its error there.
    for (std::int32_t i = 0; i <= EntryCount; ++i) {
        table += "<tr>" + kCrLf;
        table += i % 2 == 0 ? "<td width=\"100%\" style=\"border-bottom: thin solid\" bgcolor=\"#FFFFA8\">"
                            : "<td width=\"100%\" style=\"border-bottom: thin solid\">";
        table += "<font size=\"1\">" + Entries[i] + kCrLf + "</font></td></tr>" + kCrLf;
    }
    return table;
}

void clsRub::Lister_Rubriques()
{
    orva::Declare &d = sub_Declare;
    orva::NavPosition &pos = d.Position;
    const std::string listPage = d.TempDir + "/tmpRubriques.HTM";
    const std::string shortcutPage = d.TempDir + "/tmpRaccourci.HTM";
    bool listWritten = false;
    PageFile out;
    m_labels.clear();

    const RunResult run = Run_Guarded([&] {
        // Formed before the split further down, so SGRP goes in as it came, including a part after
        // a dot.
        const std::string prefix = platform::trim(sub_Routines::Build_Page_Code(pos.SMOD, pos.GRP, pos.SGRP, ""));
        // The slots must be blank and not just uncounted, since the layout reads past the last
        // entry and would show texts of the run before.
        std::fill(Entries.begin(), Entries.end(), std::string());
        EntryCount = -1;

        // A text comparison: "10" is below "2.5", "2.5.1" above.
        const bool above = d.DataVersion > std::string("2.5");
        bool range = false;
        std::string first;
        std::string last;
        if (above) {
            // 35A.2 becomes SGRP 35A and SNUM 2; without a dot SNUM is 1. pos refers to the global
            // position, so the split is still in place after the run.
            const auto dot = pos.SGRP.find('.');
            if (dot == std::string::npos) {
                pos.SNUM = "1";
            } else {
                // dot counts from zero, so a dot at index 254 is the last one accepted.
                if (dot + 1 > 255)
                    Raise(kErrOverflow);
                pos.SNUM = pos.SGRP.substr(dot + 1);
                pos.SGRP = pos.SGRP.substr(0, dot);
            }
            const platform::DbValues key{pos.SMOD, Number_Param(pos.GRP), pos.SGRP, Number_Param(pos.SNUM)};
            const std::string condition = "SMOD=? AND GRP=? AND SGRP=? AND SNUM=?";
            first = Text_Of(Sub_Bdd::Aff_Field(d.DbLang, "T_PG_SGRP", "NUMPAGE1", condition, key));
            last = Text_Of(Sub_Bdd::Aff_Field(d.DbLang, "T_PG_SGRP", "NUMPAGE2", condition, key));
            // Both ends must be filled in; otherwise the rows are chosen by the prefix of the page
            // number.
            range = !platform::isBlank(first) && !platform::isBlank(last);
        }

        platform::DbValues params;
        std::string where;
        if (range) {
            where = "NUMPAGE >= ? AND NUMPAGE <= ?";
            params = {first, last};
        } else {
            where = Begins_With("NUMPAGE", prefix, params);
        }
        // Rows in stored order: a page's rows are gathered only where they are
        // adjacent.
        auto pageRows = Db(d.DbLang).openRecordset("SELECT NUMPAGE FROM T_PG WHERE " + where + " ORDER BY rowid",
                                                   params, platform::RecordsetType::ForwardOnly);
        Add_Rubriques(*pageRows, 14, true);
        auto labelRows = Db(d.DbAll).openRecordset("SELECT * FROM T_LIB WHERE " + where + " ORDER BY rowid", params,
                                                   platform::RecordsetType::ForwardOnly);
        Add_Rubriques(*labelRows, 8, false);

        const std::string pageList = Page_List_Table();

        std::string condition = "GRP=? AND SGRP=?";
        platform::DbValues key{Number_Param(pos.GRP), pos.SGRP};
        // The label query needs the same key as the page range, so SNUM joins it only where the
        // split above has set it.
        if (above) {
            condition += " AND SNUM=?";
            key.push_back(Number_Param(pos.SNUM));
        }
        const std::string label =
            orva::escapeHtml(Text_Of(Sub_Bdd::Aff_Field(d.DbLang, "T_SGRP", "LIB", condition, key)));
        const std::string shownSubModel = orva::escapeHtml(pos.SMOD);
        const std::string shownGroup = orva::escapeHtml(pos.GRP);
        const std::string shownSubGroup = orva::escapeHtml(pos.SGRP);

        d.LastPage = listPage;
        out.Create_In_Work("tmpRubriques.HTM");
        const auto languageFolder = Path_In(d.HtmlDir, pos.Language);
        if (!languageFolder)
            Raise(kErrFileNotFound);
        out.Copy_Template_In(*languageFolder, "Rubriques.HTM", [&](std::string &line) {
            sub_Commun::Replace_In_Place("%SMODEL%", shownSubModel, line);
            sub_Commun::Replace_In_Place("%GROUP%", shownGroup, line);
            sub_Commun::Replace_In_Place("%SGROUP%", shownSubGroup, line);
            sub_Commun::Replace_In_Place("%LIBSGROUP%", label, line);
            // Filled in last, so that text in the list that looks like one of the placeholders
            // above stays as it is.
            sub_Commun::Replace_In_Place("%RUBRIQUES%", pageList, line);
        });
        out.Close();
        // Set after Close, so a list that failed halfway is blanked below, while an error in the
        // shortcut page leaves the finished list alone.
        listWritten = true;

        const std::string shortcuts = Shortcut_Table();
        d.LastPage = shortcutPage;
        out.Create_In_Work("tmpRaccourci.HTM");
        out.Copy_Template_In(d.HtmlDir, "Raccourci.htm",
                          [&](std::string &line) { sub_Commun::Replace_In_Place("%RUBRIQUES%", shortcuts, line); });
        out.Close();
    });

    if (run.Number != 0) {
        d.LastErrNumber = run.Number;
        d.LastErrText = run.Text;
        // The file may still be open on the list page, so it is closed before Blank_Page deals
        // with that page.
        out.Close_Quietly();
        // No list of an earlier sub-group may stand for this one; the
        // shortcut list stays until this run writes its own: an open
        // drawing page window shows it.
        if (!listWritten)
            Blank_Page(listPage);
    }
    m_labels.clear();
    // Points back to the list whether the run ended after the shortcut page or with an error.
    d.LastPage = listPage;
}

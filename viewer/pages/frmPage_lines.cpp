#include "frmPage_lines.h"

#include "sub_Page_db.h"
#include "sub_Page_rows.h"
#include "sub_Page_util.h"
#include "sub_Page_validity.h"
#include "sub_Page_worktables.h"

#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "sub_Routines_pagecode.h"

#include <limits>

void LineList::Clear()
{
    m_items.clear();
    m_newIndex = -1;
}

bool LineList::AddItem(const std::string &text, std::optional<int> index)
{
    const int count = ListCount();
    int at = index.value_or(count);
    if (at < 0 || at > count)
        return false;
    // A new item starts with data 0. Items from this index on move up by one, so indexes taken
    // earlier for them no longer fit, but each keeps its own data.
    m_items.insert(m_items.begin() + at, Item{text, 0});
    m_newIndex = at;
    return true;
}

int LineList::ListCount() const
{
    return static_cast<int>(m_items.size());
}

int LineList::NewIndex() const
{
    return m_newIndex;
}

bool LineList::inRange(int index) const
{
    return index >= 0 && index < ListCount();
}

std::optional<std::string> LineList::List(int index) const
{
    if (!inRange(index))
        return std::nullopt;
    return m_items[static_cast<std::size_t>(index)].text;
}

bool LineList::SetList(int index, const std::string &text)
{
    if (!inRange(index))
        return false;
    m_items[static_cast<std::size_t>(index)].text = text;
    return true;
}

std::optional<int32_t> LineList::ItemData(int index) const
{
    if (!inRange(index))
        return std::nullopt;
    return m_items[static_cast<std::size_t>(index)].data;
}

bool LineList::SetItemData(int index, int32_t data)
{
    if (!inRange(index))
        return false;
    m_items[static_cast<std::size_t>(index)].data = data;
    return true;
}

namespace {
frmPageModel &instance()
{
    static frmPageModel model;
    return model;
}
} // namespace

frmPageModel &frmPage_Lines()
{
    return instance();
}

// Assigns a fresh model into the same static object, so references obtained from frmPage_Lines()
// stay valid and see the empty state.
void resetFrmPageLines()
{
    instance() = frmPageModel{};
}

void frmPageModel::Insert_Validity_Lines(const std::string &query, bool reset)
{
    sub_Page::Lay_Validity_Lines(lstLignes, ListBase, query, {}, reset, sub_Page::ValidityVariant::Window);
}

namespace {

using namespace sub_Page::detail;

// The attribute header and attribute lines of the T_LIB_POSTE rows, each
// followed (for the page) by the validities of its slot.
void layAttributeLines(frmPageModel &form, const std::vector<sub_Page::PosteRow> &rows, bool IsLibAf,
                       const std::string &pageCode, sub_Page::WorkSource &work)
{
    int headerCount = 0;
    std::string prevCodes;
    std::string prefix = "- ";
    const std::string ou = sub_Declare.OU + " ";
    for (const sub_Page::PosteRow &row : rows) {
        std::string codes;
        if (IsLibAf) {
            codes = sub_Page::lookupText(sub_Declare.DbAll, "T_LIBFAC", "ATT", "NUMPAGE=?", {pageCode});
        } else {
            codes = sub_Page::Line_Attribute_Codes(pageCode, row.NUMLIGNE);
            codes = sub_Page::Filter_Codes(sub_Declare.ZoneAtt, codes, 8);
        }
        if (!codes.empty() && (codes != prevCodes || !IsLibAf)) {
            const std::string labels = sub_Page::Get_Attribute_Labels(codes);
            if (!labels.empty()) {
                if (headerCount == std::numeric_limits<int16_t>::max())
                    throw platform::VbError(6, "Overflow");
                ++headerCount;
                form.lstLignes.AddItem("- " + labels + " :");
                form.lstLignes.SetItemData(form.lstLignes.NewIndex(), headerCount);
                prefix = "      ";
            }
        }
        if (codes.empty())
            codes = prevCodes;
        const std::string &attr = row.ATTR;
        std::string labels;
        if (!codes.empty()) {
            if (!contains(attr, codes))
                prefix = ou;
            labels = sub_Page::Get_Attribute_Labels(attr, codes);
        } else {
            labels = sub_Page::Get_Attribute_Labels(attr);
        }
        if (!labels.empty()) {
            form.lstLignes.AddItem(prefix + labels);
            form.lstLignes.SetItemData(form.lstLignes.NewIndex(), headerCount);
            prefix = ou;
        }
        if (IsLibAf) {
            sub_Page::Lay_Validity_Rows(form.lstLignes, form.ListBase, work.Valid(sub_Page::ValidRows::SlotByType, row.NL),
                                        false, sub_Page::ValidityVariant::Window);
        }
        prevCodes = codes;
    }
}

} // namespace

bool frmPageModel::Rebuild_Zone_Lines(bool IsLibAf)
{
    return Rebuild_Zone_Lines(IsLibAf, sub_Page::Work_Database());
}

bool frmPageModel::Rebuild_Zone_Lines(bool IsLibAf, sub_Page::WorkSource &work)
{
    using sub_Page::ValidRows;
    using sub_Page::ValidityVariant;
    try {
        lstLignes.Clear();
        sub_Page::Lay_Validity_Rows(lstLignes, ListBase, work.Valid(ValidRows::FirstSlotFromTo), false,
                                    ValidityVariant::Window);
        ListBase = static_cast<int16_t>(lstLignes.ListCount());
        const auto &pos = sub_Declare.Position;
        const std::string pageCode = sub_Routines::Build_Page_Code(pos.SMOD, pos.GRP, pos.SGRP, pos.RUB);

        if (!sub_Declare.DbWork)
            throw platform::DbError(91, "Object variable not set");
        const std::vector<sub_Page::PosteRow> rows = work.Poste_By_Line();
        if (rows.empty()) {
            if (IsLibAf)
                sub_Page::Lay_Validity_Rows(lstLignes, ListBase, work.Valid(ValidRows::MiddleByType), false,
                                            ValidityVariant::Window);
            else
                sub_Page::Lay_Validity_Rows(frmPage_Lines().lstLignes, sub_Page::ListBase,
                                            work.Valid(ValidRows::Middle), false, ValidityVariant::PartList);
        } else {
            layAttributeLines(*this, rows, IsLibAf, pageCode, work);
        }
        sub_Page::Lay_Validity_Rows(lstLignes, ListBase, work.Valid(ValidRows::LastSlotTo), true,
                                    ValidityVariant::Window);
        return true;
    } catch (const std::exception &e) {
        sub_Page::recordError(e);
        return false;
    }
}

std::string frmPageModel::reFormat_ZoneLibaf(bool IsLibAf)
{
    if (!Rebuild_Zone_Lines(IsLibAf)) {
        // Error 91 gives the text -91, so a caller must tell this from page text.
        std::string failed = "-";
        return failed.append(std::to_string(sub_Declare.LastErrNumber));
    }
    std::string result;
    for (int i = 0; i < lstLignes.ListCount(); ++i) {
        // Escaping comes before the conversion of leading spaces, so that markup put in by the
        // conversion is not escaped in turn.
        std::string line = escapeHtml(lstLignes.List(i).value_or(std::string()));
        sub_Commun::Convert_Leading_Spaces(line);
        if (IsLibAf)
            result += (i > 0 ? "<BR>" : "") + line;
        else
            result += sub_Page::Build_Cell_Row("", line);
    }
    return result;
}

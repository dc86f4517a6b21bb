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

const char *const kValidSelect = "SELECT * FROM T_LIB_VALID WHERE ";

// The attribute header and attribute lines of the T_LIB_POSTE rows, each
// followed (for the page) by the validities of its slot.
void layAttributeLines(frmPageModel &form, platform::Recordset &rows, bool IsLibAf, const std::string &pageCode)
{
    int headerCount = 0;
    std::string prevCodes;
    std::string prefix = "- ";
    const std::string ou = sub_Declare.OU + " ";
    for (; !rows.eof(); rows.moveNext()) {
        std::string codes;
        if (IsLibAf) {
            codes = sub_Page::lookupText(sub_Declare.DbAll, "T_LIBFAC", "ATT", "NUMPAGE=?", {pageCode});
        } else {
            codes = sub_Page::lookupText(sub_Declare.DbLang, "T_FAC", "ATT", "NUMPAGE=? AND NUMLIGNE=?",
                                         {pageCode, rows.field("NUMLIGNE")});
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
        const std::string attr = sub_Page::fieldText(rows, 1);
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
            sub_Page::Lay_Validity_Lines(form.lstLignes, form.ListBase,
                                         std::string(kValidSelect) + "NUMLIGNE=? ORDER BY TYPE", {rows.field("NL")},
                                         false, sub_Page::ValidityVariant::Window);
        }
        prevCodes = codes;
    }
}

} // namespace

bool frmPageModel::Rebuild_Zone_Lines(bool IsLibAf)
{
    try {
        lstLignes.Clear();
        Insert_Validity_Lines(std::string(kValidSelect) + "NUMLIGNE=0 AND TYPE IN ('1','2')", false);
        ListBase = static_cast<int16_t>(lstLignes.ListCount());
        const auto &pos = sub_Declare.Position;
        const std::string pageCode = sub_Routines::Build_Page_Code(pos.SMOD, pos.GRP, pos.SGRP, pos.RUB);

        if (!sub_Declare.DbWork)
            throw platform::DbError(91, "Object variable not set");
        auto rows = sub_Declare.DbWork->openRecordset("SELECT * FROM T_LIB_POSTE ORDER BY NUMLIGNE");
        if (rows->eof()) {
            const std::string middle = std::string(kValidSelect) + "NUMLIGNE>0 AND NUMLIGNE<9";
            if (IsLibAf)
                Insert_Validity_Lines(middle + " ORDER BY TYPE", false);
            else
                sub_Page::Insert_Validity_Lines(middle, false);
        } else {
            layAttributeLines(*this, *rows, IsLibAf, pageCode);
        }
        rows->close();
        Insert_Validity_Lines(std::string(kValidSelect) + "NUMLIGNE IN (0,9) AND TYPE='3'", true);
        return true;
    } catch (const std::exception &e) {
        sub_Page::recordError(e);
        return false;
    }
}

std::string frmPageModel::reFormat_ZoneLibaf(bool IsLibAf)
{
    if (!Rebuild_Zone_Lines(IsLibAf)) {
        std::string failed = "-";
        return failed.append(std::to_string(sub_Declare.LastErrNumber));
    }
    std::string result;
    for (int i = 0; i < lstLignes.ListCount(); ++i) {
        std::string line = escapeHtml(lstLignes.List(i).value_or(std::string()));
        sub_Commun::Convert_Leading_Spaces(line);
        if (IsLibAf)
            result += (i > 0 ? "<BR>" : "") + line;
        else
            result += sub_Page::Build_Cell_Row("", line);
    }
    return result;
}

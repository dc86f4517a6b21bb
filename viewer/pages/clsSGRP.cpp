#include "clsSGRP.h"

#include "sub_Quarvel.h"
#include "sub_Page_util.h"

#include "Sub_Bdd.h"
#include "files.h"
#include "sub_Commun_files.h"
#include "sub_Commun_html.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "vbstring.h"

#include <vector>

using namespace sub_Quarvel::level;

namespace {

constexpr int kRows = 1000;
constexpr std::size_t kPictureSlots = 100; // the sentinel included
// Sorts after names that begin with a digit, so the search finds a larger name even when the key
// lies above the sub-group's last picture.
const std::string kSentinel = "ZZZZZZ.GIF";

// The first n characters (all of text when shorter).
std::string left(const std::string &text, std::size_t n)
{
    return text.substr(0, n);
}

} // namespace

std::string clsSGRP::Find_Sgrp_Picture(const std::string &key)
{
    const orva::Declare &d = sub_Declare;
    const std::string &group = d.Position.GRP;
    if (!platform::isSafeComponent(group))
        return {};
    const std::string folder = d.HtmlDir + "/Images/SGRP/L/" + group;
    if (!platform::isSafeComponent(key + ".GIF"))
        return {};
    if (Picture_Exists(folder, key + ".GIF"))
        return key;

    std::vector<std::string> names =
        platform::listFolder(platform::pathFromText(folder), left(key, 3) + "*.GIF", platform::EntryKind::Files);
    if (names.size() >= kPictureSlots)
        Raise(kErrSubscript);
    for (std::string &name : names)
        name = platform::textFromPath(name);
    if (names.size() == 1)
        return left(names[0], 6);

    names.push_back(kSentinel);
    const auto last = static_cast<std::int32_t>(names.size() - 1);
    sub_Routines::Quick_Sort(names, true, last, 0);
    for (std::int32_t i = 0; i <= last; ++i) {
        if (platform::ucase(left(names[i], 6)) > key)
            return platform::ucase(left(names[i == 0 ? 0 : i - 1], 6));
    }
    return {};
}

void clsSGRP::Lister_sGroups()
{
    orva::Declare &d = sub_Declare;
    const std::string page = d.TempDir + "/tmpSgroups.HTM";
    const std::string &subModel = d.Position.SMOD;
    const std::string &group = d.Position.GRP;
    bool named = false;
    PageFile out;

    const RunResult run = Run_Guarded([&] {
        std::vector<std::string> list;
        std::vector<std::string> pictures;

        std::string groupLabel =
            Text_Of(Sub_Bdd::Aff_Field(d.DbLang, "T_GRP", "LIB", "GRP=?", {Number_Param(group)}));
        if (groupLabel.empty())
            groupLabel = d.SANS_TITRE;
        const bool laser = Sub_Bdd::Get_Cut_Type(subModel) != "NL";

        // The original engine returns the distinct rows sorted; so do we.
        auto rows = Db(d.DbLang).openRecordset(
            "SELECT DISTINCT T_PG_SGRP.SGRP, T_PG_SGRP.SNUM, T_SGRP.LIB, T_PG_SGRP.NUMPAGE1"
            " FROM T_PG_SGRP INNER JOIN T_SGRP"
            " ON T_PG_SGRP.SNUM = T_SGRP.SNUM AND T_PG_SGRP.SGRP = T_SGRP.SGRP"
            " WHERE T_PG_SGRP.SMOD = ? AND T_PG_SGRP.GRP = ?"
            " ORDER BY T_PG_SGRP.SGRP, T_PG_SGRP.SNUM, T_SGRP.LIB, T_PG_SGRP.NUMPAGE1",
            {subModel, Number_Param(group)}, platform::RecordsetType::ForwardOnly);
        const std::string pictureFolder = d.HtmlDir + (laser ? "/Images/SGRP/L/" : "/Images/SGRP/NL/") + group;
        const std::string noPicture = d.HtmlDir + "/Images/SGRP/no_pic.gif";
        for (; !rows->eof(); rows->moveNext()) {
            const std::string code = sub_Commun::Empty_If_Null(rows->field(0));
            const std::string number = sub_Commun::Empty_If_Null(rows->field(1));
            const std::string firstPage = sub_Commun::Empty_If_Null(rows->field(3));
            const std::string key = laser ? Find_Sgrp_Picture(platform::right(firstPage, 6))
                                          : (firstPage.size() > 7 ? firstPage.substr(7, 3) : std::string()) + "01A";
            if (static_cast<int>(list.size()) >= kRows)
                Raise(kErrSubscript);
            std::string label = platform::trim(sub_Commun::Empty_If_Null(rows->field(2)));
            if (label.empty())
                label = d.SANS_TITRE;

            const std::string link = "<a href=\"navigation:SGROUP(" + orva::escapeHtml(code + "." + number) +
                                     ")\">";
            const std::string title = "[" + orva::escapeHtml(code) + "] " + orva::escapeHtml(label);
            const auto candidate = platform::isSafeComponent(group) ? Path_In(pictureFolder, key + ".GIF")
                                                                     : std::nullopt;
            const std::string picture =
                candidate && Picture_Exists(pictureFolder, key + ".GIF") ? *candidate : noPicture;
            list.push_back(link + title + "</a>");
            pictures.push_back(link + "<img src=\"" + orva::escapeHtml(picture) + "\" border=\"0\" alt=\"" +
                               title + "\"></a>");
        }
        rows->close();

        std::string table = "<table border=\"0\" width=\"100%\" cellspacing=\"3\">";
        for (const std::string &entry : list)
            table += "<tr><td><font size=\"1\">" + entry + "</font></td></tr>\r\n";
        table += "</table>\r\n";
        std::string pictureRun;
        for (const std::string &entry : pictures)
            pictureRun += entry + "\r\n";

        const std::string shownSubModel = orva::escapeHtml(subModel);
        const std::string shownGroup = orva::escapeHtml(group);
        const std::string shownLabel = orva::escapeHtml(groupLabel);

        d.LastPage = page;
        named = true;
        out.Create_In_Work("tmpSgroups.HTM");
        out.Copy_Template_In(d.HtmlDir, "sGroups.HTM", [&](std::string &line) {
            sub_Commun::Replace_In_Place("%SMODEL%", shownSubModel, line);
            sub_Commun::Replace_In_Place("%GROUP%", shownGroup, line);
            sub_Commun::Replace_In_Place("%LIBGROUP%", shownLabel, line);
            sub_Commun::Replace_In_Place("%SGROUPS%", table, line);
            sub_Commun::Replace_In_Place("%SGROUPSPICS%", pictureRun, line);
        });
        out.Close();
    });

    if (run.Number == 0)
        return;
    d.LastErrNumber = run.Number;
    d.LastErrText = run.Text;
    Fail_Page(out, page, named);
}

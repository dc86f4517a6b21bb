/*
 * Builds the page on which a group of the current sub-model is picked. GenererPage reads the group
 * range and the labels from the language database, prepares the replacement texts and copies the
 * Groups.HTM template with its placeholders filled in. The work runs inside Run_Guarded, so that
 * an error comes back as a number and a text, and the page then goes to Fail_Page. sub_Declare
 * supplies the position and receives LastPage.
 */
#include "clsGRP.h"

#include "sub_Quarvel.h"
#include "sub_Page_util.h"

#include "Sub_Bdd.h"
#include "files.h"
#include "sub_Commun_files.h"
#include "sub_Commun_html.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "vbnum.h"
#include "vbstring.h"

#include <array>
#include <utility>
#include <vector>

using namespace sub_Quarvel::level;

namespace {

constexpr int kGroups = 10;  // group numbers 0 to 9
// Pictures 10 and 11 lie beyond the group numbers, so they get neither a label nor a list entry.
constexpr int kPictures = 12; // placeholders %PIC0% to %PIC11%

} // namespace

std::int32_t clsGRP::GenererPage(const std::string &DestFile)
{
    ErrorLib.clear();
    orva::Declare &d = sub_Declare;
    const std::string page = DestFile.empty() ? d.TempDir + "/tmpGROUPS.HTM" : DestFile;
    const std::string &model = d.Position.CODMOD;
    const std::string &subModel = d.Position.SMOD;
    bool created = false;
    PageFile out;

    const RunResult run = Run_Guarded([&] {
        std::array<std::string, kGroups> labels;
        // Named before the first query, so that LastPage points to this page even when reading the
        // database fails.
        d.LastPage = page;

        const std::string condition = "CODMOD=? AND SMOD=?";
        const platform::DbValues key{model, subModel};
        const std::int16_t GRP1 = Int16_Of(Sub_Bdd::Aff_Field(d.DbLang, "T_SMOD", "GRP1", condition, key));
        const std::int16_t GRP2 = Int16_Of(Sub_Bdd::Aff_Field(d.DbLang, "T_SMOD", "GRP2", condition, key));

        auto rows = Db(d.DbLang).openRecordset("SELECT * FROM T_GRP WHERE GRP >= ? AND GRP <= ? ORDER BY GRP",
                                               {static_cast<std::int64_t>(GRP1), static_cast<std::int64_t>(GRP2)},
                                               platform::RecordsetType::ForwardOnly);
        const int grp = rows->fieldIndex("GRP");
        const int lib = rows->fieldIndex("LIB");
        for (; !rows->eof(); rows->moveNext()) {
            // Halves go to the even number: 2.5 gives 2 and 3.5 gives 4. The negated test below
            // also refuses NaN, and a number such as 10 ends the run instead of writing past the
            // array. Of two rows with one number the later label stays.
            const double n = platform::roundHalfEven(platform::val(sub_Commun::Empty_If_Null(rows->field(grp))));
            if (!(n >= 0 && n < kGroups))
                Raise(kErrSubscript);
            labels[static_cast<int>(n)] = sub_Commun::Empty_If_Null(rows->field(lib));
        }
        rows->close();

        d.LastPage = page;
        if (DestFile.empty())
            out.Create_In_Work("tmpGROUPS.HTM");
        else
            out.Create(page);
        // Set only once the file exists, so that Fail_Page can tell an earlier failure from a
        // later one.
        created = true;
        // A page in the work folder gets the background picture beside it; for a DestFile nothing
        // is copied.
        if (DestFile.empty()) {
            Copy_Background("trame.GIF", [&] {
                return sub_Commun::Copy_File(d.HtmlDir + "/Images/trame.GIF", d.TempDir + "/trame.GIF") == 0;
            });
        }
        const std::string subModelLabel = Text_Of(Sub_Bdd::Aff_Field(d.DbLang, "T_SMOD", "LIB", condition, key));

        std::array<std::string, kPictures> pictures;
        std::array<std::string, kPictures> entries;
        for (int n = 0; n < kPictures; ++n) {
            const std::string number = std::to_string(n);
            const std::string label = n < kGroups ? orva::escapeHtml(labels[n]) : std::string();
            // With a range of 3 to 5, pictures 0 to 2 and 6 to 11 take this form, without a link.
            if (n < GRP1 || n > GRP2) {
                pictures[n] = "<IMG src=\"%IMAGES%grp" + number + "d.gif\" border=\"0\">";
            } else {
                pictures[n] = "<a href=\"navigation:GROUP(" + number + ")\"><IMG src=\"%IMAGES%grp" + number +
                              ".gif\" border=\"0\" alt=\"" + label + "\"></a>";
            }
            // Depends on the label, not on the range, but the query has filled labels for groups
            // of the range alone. A group of the range with a blank label keeps its picture link
            // and gets no list entry.
            if (n < kGroups && !platform::isBlank(labels[n])) {
                entries[n] = "<p>" + number + "&nbsp;&nbsp;<a href=\"navigation:GROUP(" + number + ")\"><small>" +
                             label + "</small></a><br>\r\n";
            }
        }
        const std::string shownSubModel = orva::escapeHtml(subModel);
        const std::string shownLabel = orva::escapeHtml(subModelLabel);
        // A model code that would leave the picture folder names no folder at
        // all, so that its pictures are not found.
        const std::string images = platform::isSafeComponent(model)
                                       ? orva::escapeHtml(d.HtmlDir + "/Images/GRP/" + model + "/")
                                       : std::string();

        std::vector<std::pair<std::string, std::string>> replacements;
        for (int n = 0; n < kPictures; ++n) {
            const std::string number = std::to_string(n);
            // The picture texts contain %IMAGES% themselves, so that pair follows the picture pair
            // in each round. The closing percent sign keeps %PIC1% from matching within %PIC10%.
            replacements.emplace_back("%PIC" + number + "%", pictures[n]);
            replacements.emplace_back("%SMODEL%", shownSubModel);
            replacements.emplace_back("%LIBSMODEL%", shownLabel);
            replacements.emplace_back("%GRP" + number + "%", entries[n]);
            replacements.emplace_back("%IMAGES%", images);
        }
        // Built once for the whole template. The vector is moved from here and must not be read
        // afterwards.
        const sub_Commun::Placeholders placeholders(std::move(replacements));
        out.Copy_Template_In(d.HtmlDir, "Groups.HTM", [&](std::string &line) { placeholders.Replace_In(line); });
        out.Close();
    });

    if (run.Number == 0)
        return 0;
    ErrorLib = run.Text;
    Fail_Page(out, page, created);
    return run.Number;
}

#include "clsSMOD.h"

#include "sub_Quarvel.h"
#include "sub_Page_util.h"

#include "cp1252.h"
#include "files.h"
#include "sub_Commun_files.h"
#include "sub_Commun_html.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "vbstring.h"

#include <array>
#include <utility>
#include <vector>
#include <filesystem>
#include <system_error>

using namespace sub_Quarvel::level;

namespace {

constexpr int kSlots = 30;

// The plain copy of a picture of the data folder's Images folder into the
// work folder: no folders made.
bool copyPlain(const std::string &name)
{
    const orva::Declare &d = sub_Declare;
    const auto from = Find_In(d.HtmlDir + "/Images", name);
    std::error_code ec;
    if (!from || !std::filesystem::is_regular_file(*from, ec))
        Raise(kErrFileNotFound);
    if (!platform::copyFileOver(*from, Write_In(d.TempDir, name)))
        Raise(kErrFileAccess);
    return true;
}

} // namespace

std::int32_t clsSMOD::GenererPage(const std::string &DestFile)
{
    ErrorLib.clear();
    orva::Declare &d = sub_Declare;
    const std::string page = DestFile.empty() ? d.TempDir + "/tmpSModels.HTM" : DestFile;
    const std::string &model = d.Position.CODMOD;
    bool named = false;
    PageFile out;

    const RunResult run = Run_Guarded([&] {
        if (DestFile.empty())
            Copy_Background("vardelin.gif", [] { return copyPlain("vardelin.gif"); });

        std::array<std::string, kSlots> codes;
        std::array<std::string, kSlots> labels;
        int count = 0;
        platform::DbValues params;
        const std::string sql =
            "SELECT * FROM T_SMOD WHERE " + Begins_With("CODMOD", platform::trim(model), params);
        auto rows = Db(d.DbLang).openRecordset(sql, params, platform::RecordsetType::ForwardOnly);
        const int lib = rows->fieldIndex("LIB");
        const int smod = rows->fieldIndex("SMOD");
        for (; !rows->eof(); rows->moveNext()) {
            if (count >= kSlots)
                Raise(kErrSubscript);
            labels[count] = sub_Commun::Empty_If_Null(rows->field(lib));
            codes[count] = Text_Of(rows->field(smod));
            ++count;
        }
        rows->close();

        const std::string picture = Picture_Exists(d.HtmlDir + "/Images/SMOD", model + ".GIF") ? model + ".GIF"
                                                                                                : "no_pic.gif";

        // What each slot's two placeholders become, escaped once for all lines.
        std::vector<std::pair<std::string, std::string>> pairs;
        for (int i = 0; i < kSlots; ++i) {
            const std::string code = orva::escapeHtml(codes[i]);
            pairs.emplace_back("%" + codes[i] + "%", code + "&nbsp;:&nbsp;" + orva::escapeHtml(labels[i]));
            pairs.emplace_back("%REF" + codes[i] + "%", "navigation:CATALOG(" + code + ")");
        }
        const sub_Commun::Placeholders slots(std::move(pairs));
        const std::string word = orva::escapeHtml(d.DECLINAISON);
        const std::string images = orva::escapeHtml(d.HtmlDir + "/Images/");
        const std::string image = orva::escapeHtml(d.HtmlDir + "/Images/SMOD/" + picture);

        d.LastPage = page;
        named = true;
        if (DestFile.empty())
            out.Create_In_Work("tmpSModels.HTM");
        else
            out.Create(page);
        out.Copy_Template_In(d.HtmlDir + "/SMOD", model + ".HTM", [&](std::string &line) {
            sub_Commun::Replace_In_Place("%LIBSMOD%", word, line);
            // Only a line that holds a placeholder can change.
            if (line.find('%') == std::string::npos)
                return;
            slots.Replace_In(line);
            sub_Commun::Replace_In_Place("%IMAGES%", images, line);
            sub_Commun::Replace_In_Place("%IMAGE%", image, line);
        });
        out.Close();
    });

    if (run.Number == 0)
        return 0;
    ErrorLib = run.Text;
    Fail_Page(out, page, named);
    return run.Number;
}

// The readers of links that pages hand to the windows.
#include "frmPage.h"
#include "fuzz_input.h"
#include "sub_Web.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::string url = in.field();
    std::string keyword;
    try {
        sub_Web::Parse_Navigation_Url(url, keyword);
    } catch (const std::exception &) {
        // a link without a value fails as the parser's contract says
    }
    orva::Kill_Index(url);
    std::vector<std::string> codes;
    while (!in.empty())
        codes.push_back(in.field());
    std::sort(codes.begin(), codes.end());
    orva::Step_Page_Code(codes, url, true);
    orva::Step_Page_Code(codes, url, false);
    return 0;
}

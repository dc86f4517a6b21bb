// The picking list as read back from its page: any typed quantity, price,
// number and label, then its page rows, print rows and export lines.
#include "frmPage.h"
#include "fuzz_input.h"
#include "sub_Declare.h"
#include "vbnum.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    orva::resetDeclare();
    auto &d = sub_Declare;
    int last = -1;
    while (!in.empty() && last + 1 < orva::kPicageSize) {
        orva::PicageLine &line = d.Picage[static_cast<std::size_t>(++last)];
        line.LineNo = static_cast<std::int16_t>(last + 1);
        line.NUMPR = in.field();
        line.DESPR = in.field();
        line.Qty = platform::cInt(platform::val(in.field())).value_or(0);
        line.PX_HT = static_cast<float>(platform::val(in.field()));
        line.PX_TTC = static_cast<float>(platform::val(in.field()));
        line.TotalHT = line.PX_HT * static_cast<float>(line.Qty);
        line.TotalTTC = line.PX_TTC * static_cast<float>(line.Qty);
    }
    d.PicageLast = static_cast<std::int16_t>(last);
    orva::Picage_Rows();
    orva::CurrencySum ht = 0;
    orva::CurrencySum ttc = 0;
    try {
        orva::Print_Rows(true, ht, ttc);
    } catch (const std::exception &) {
        // an overflowing total is the routine's own error
    }
    for (int i = 0; i <= last; ++i)
        orva::Export_Line(d.Picage[static_cast<std::size_t>(i)], ',');
    return 0;
}

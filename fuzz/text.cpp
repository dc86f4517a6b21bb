// The text and list routines over any text.
#include "fuzz_input.h"
#include "sub_Commun_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    std::string text = in.field();
    const std::string separator = in.field();
    const std::string replacement = in.field();
    // An empty separator is replaced by "/", here and for Take_Token, so neither is tried with an
    // empty one.
    try {
        sub_Commun::Split_Tokens(text, separator.empty() ? "/" : separator);
    } catch (const std::exception &) {
        // more than the token slots: the routine's own error
    }
    std::string rest = text;
    // Eight rounds at most, which bounds the work on a long text.
    for (int i = 0; i < 8 && !rest.empty(); ++i)
        sub_Commun::Take_Token(rest, separator.empty() ? "/" : separator);
    sub_Commun::Get_First_Word(text);
    sub_Commun::Find_Last(text, separator);
    sub_Commun::Cut_At_Nul(text);
    sub_Commun::Pad_Right(text, static_cast<std::int16_t>(in.byte()));
    // The routines below change their argument, so each gets a fresh copy of the text.
    std::string copy = text;
    if (!separator.empty())
        sub_Commun::Replace_In_Place(separator, replacement, copy);
    copy = text;
    sub_Commun::Convert_Leading_Spaces(copy);
    copy = text;
    sub_Commun::Remove_Spaces(copy);
    std::vector<std::string> items;
    for (char c : text)
        items.emplace_back(1, c);
    // The bounds are passed as last index, then first. An empty list is skipped because its last
    // index would be -1.
    if (!items.empty())
        sub_Routines::Quick_Sort(items, in.byte() & 1, static_cast<std::int32_t>(items.size() - 1), 0);
    return 0;
}

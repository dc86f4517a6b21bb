#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One run of the image converter, with every file name taken as a literal
// file whatever it holds. Each name carries its format ("tiff:", "gif:"), so
// the converter neither guesses a format from the file's content nor reads a
// "xxx:", a leading "-" or "@" of the name; it is told not to read "%"
// sequences in names (filename:literal); and it runs in the input's folder,
// where the input's own name is found as it is instead of being expanded as
// a pattern ("*", "?", "[...]", "{...}"), the one reading of a name it has no
// option against. A "[...]" at the end of an existing file's name is not read
// as a frame selection either.
struct ImageConversion {
    std::vector<std::string> args;    // native arguments, input first
    std::filesystem::path workingDir; // the input's folder
};

// Reads input as inputFormat, applies options, writes output as outputFormat.
// Both names become absolute, and are looked up as the file rules say: the
// input and the output's folder case-blind. The output's own name must hold none of
// "*?[]{}" (an output already there that such a name matches would be taken
// for inputs); its folders may hold anything.
ImageConversion imageConversion(const std::filesystem::path &input, std::string_view inputFormat,
                                const std::vector<std::string> &options, const std::filesystem::path &output,
                                std::string_view outputFormat);

} // namespace platform

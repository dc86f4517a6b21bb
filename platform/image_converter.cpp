/*
 * Builds the arguments and working folder for one converter run without starting it; an input that
 * cannot be found is passed on under the name given.
 */
#include "image_converter.h"

#include "files.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

fs::path absoluteOf(const fs::path &file)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    return ec ? file : absolute;
}

// The converter takes names as the file system spells them; ours are
// case-blind.
fs::path existingInput(const fs::path &input)
{
    return resolveCaseBlind(input).value_or(input);
}

} // namespace

ImageConversion imageConversion(const fs::path &input, std::string_view inputFormat,
                                const std::vector<std::string> &options, const fs::path &output,
                                std::string_view outputFormat)
{
    // Absolute because the run starts in the input's folder, where a name relative to the caller's
    // folder would point elsewhere.
    const fs::path in = absoluteOf(existingInput(input));
    ImageConversion run;
    run.workingDir = in.parent_path();
    run.args.push_back(std::string(inputFormat) + ":" + in.native());
    run.args.insert(run.args.end(), {"-define", "filename:literal=true"});
    run.args.insert(run.args.end(), options.begin(), options.end());
    // With a.GIF already in /folder, output /folder/a.gif as "gif" becomes gif:/folder/a.GIF, so
    // that file is reused.
    run.args.push_back(std::string(outputFormat) + ":" + absoluteOf(resolveForWrite(output)).native());
    return run;
}

} // namespace platform

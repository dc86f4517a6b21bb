#include "image_converter.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

fs::path absoluteOf(const fs::path &file)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    return ec ? file : absolute;
}

} // namespace

ImageConversion imageConversion(const fs::path &input, std::string_view inputFormat,
                                const std::vector<std::string> &options, const fs::path &output,
                                std::string_view outputFormat)
{
    const fs::path in = absoluteOf(input);
    ImageConversion run;
    run.workingDir = in.parent_path();
    run.args.push_back(std::string(inputFormat) + ":" + in.native());
    run.args.insert(run.args.end(), {"-define", "filename:literal=true"});
    run.args.insert(run.args.end(), options.begin(), options.end());
    run.args.push_back(std::string(outputFormat) + ":" + absoluteOf(output).native());
    return run;
}

} // namespace platform

#include "Module1.h"

#include "cp1252.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace Module1 {

namespace fs = std::filesystem;

namespace {

// A strip or tile larger than this is not decoded here: its place in the file
// is still checked.
constexpr tmsize_t kDecodeLimit = 256 * 1024 * 1024;

// Keeps the first error the reader reports for one file, as our text;
// warnings are left out.
int keepFirstError(TIFF *, void *first, const char *, const char *format, va_list args)
{
    auto &text = *static_cast<std::string *>(first);
    if (text.empty()) {
        char line[512];
        std::vsnprintf(line, sizeof line, format, args);
        text = platform::nameToCp1252(line);
    }
    return 1;
}

int ignoreWarning(TIFF *, void *, const char *, const char *, va_list)
{
    return 1;
}

// What is wrong with the picture of the current directory: a strip or tile
// that lies beyond the end of the file or cannot be decoded.
std::string directoryDamage(TIFF *tiff, std::uint64_t fileSize, const std::string &firstError)
{
    const bool tiled = TIFFIsTiled(tiff) != 0;
    const std::uint32_t parts = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    const tmsize_t partSize = tiled ? TIFFTileSize(tiff) : TIFFStripSize(tiff);
    if (parts == 0 || partSize <= 0)
        return firstError.empty() ? "image sans donn\xe9" "es" : firstError;
    std::vector<unsigned char> buffer(partSize <= kDecodeLimit ? static_cast<std::size_t>(partSize) : 0);
    for (std::uint32_t i = 0; i < parts; ++i) {
        const std::uint64_t offset = TIFFGetStrileOffset(tiff, i);
        const std::uint64_t count = TIFFGetStrileByteCount(tiff, i);
        if (count == 0 || offset > fileSize || count > fileSize - offset)
            return "fichier coup\xe9 : donn\xe9" "es " + std::to_string(i + 1) + " sur " + std::to_string(parts) +
                   " au-del\xe0 de sa fin";
        if (buffer.empty())
            continue;
        const tmsize_t read = tiled ? TIFFReadEncodedTile(tiff, i, buffer.data(), partSize)
                                    : TIFFReadEncodedStrip(tiff, i, buffer.data(), partSize);
        if (read < 0)
            return firstError.empty() ? "donn\xe9" "es " + std::to_string(i + 1) + " illisibles" : firstError;
    }
    return {};
}

} // namespace

std::string Drawing_Damage(const fs::path &file)
{
    std::error_code ec;
    const std::uint64_t size = fs::file_size(file, ec);
    if (ec)
        return "fichier illisible";
    std::string firstError;
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepFirstError, &firstError);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreWarning, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kDecodeLimit);
    TIFF *tiff = TIFFOpenExt(file.c_str(), "r", options);
    TIFFOpenOptionsFree(options);
    if (!tiff)
        return firstError.empty() ? std::string("pas un fichier TIFF") : firstError;
    std::string damage;
    do
        damage = directoryDamage(tiff, size, firstError);
    while (damage.empty() && TIFFReadDirectory(tiff));
    TIFFClose(tiff);
    // A directory that cannot be read ends the chain with an error.
    return damage.empty() ? firstError : damage;
}

} // namespace Module1

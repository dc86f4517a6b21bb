/*
 * Makes damaged variants of one good Jet file by patching bytes in memory, and parses the CSV that
 * mdb-export prints. damagedJetFiles reads the good file once, finds its table definition through
 * tablePage, follows a pointer there to the page map, and edits a separate copy for each kind of
 * damage before it writes anything. A good file that is too short or lacks the expected pages ends
 * in std::runtime_error. exportedRows works apart from this: it runs the tool through a shell and
 * splits the output into fields.
 */
#include "jet_fixture.h"

#include "test_paths.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>

namespace testsupport {

namespace {

constexpr std::size_t kPage = 4096;         // Jet 4
constexpr std::size_t kRowCountOffset = 12; // Jet 4 data pages
constexpr std::size_t kUsageMapOffset = 55; // Jet 4 table definitions
constexpr std::size_t kSignatureSize = 20;

// Copies the bytes instead of casting the pointer, because offsets such as 55 are not aligned. The
// value comes out in the host's byte order, and the caller must keep offset + 4 within bytes.
std::uint32_t at32(const std::string &bytes, std::size_t offset)
{
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

std::uint16_t at16(const std::string &bytes, std::size_t offset)
{
    std::uint16_t v = 0;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

// The page of the one user table's definition: the definition page that names
// its columns.
std::size_t tablePage(const std::string &bytes)
{
    // The name is stored as two bytes a character. The explicit length of 24 (12 characters) is
    // needed, as the string would otherwise end at the first zero byte.
    const std::string column("L\0i\0n\0e\0P\0a\0s\0s\0w\0o\0r\0d\0", 24);
    // Only whole pages are looked at, so the view never reaches past the end of the file.
    for (std::size_t page = 0; (page + 1) * kPage <= bytes.size(); ++page) {
        const std::string_view content(bytes.data() + page * kPage, kPage);
        if (content[0] == 2 && content.find(column) != std::string_view::npos)
            return page;
    }
    throw std::runtime_error("no table definition found");
}

} // namespace

std::filesystem::path engineJetFile()
{
    return "/usr/share/doc/mrtg-contrib/examples/contrib/monitor/Monitor.mdb";
}

std::vector<DamagedJet> damagedJetFiles(const std::filesystem::path &folder)
{
    const std::string good = readFile(engineJetFile());
    // readFile gives an empty string for a missing file, so this catches that too. It also makes
    // the three-page cut below really shorter than the original.
    if (good.size() < 4 * kPage)
        throw std::runtime_error("the engine's Jet file is missing; run scripts/setup");
    const std::size_t definition = tablePage(good) * kPage;

    std::string zeroedHeader = good;
    std::fill_n(zeroedHeader.begin(), kPage, '\0');
    std::string zeroedBehindSignature = good;
    // The first 20 bytes stay as they were; the rest of page 0 becomes zero and the file keeps its
    // length.
    std::fill_n(zeroedBehindSignature.begin() + kSignatureSize, kPage - kSignatureSize, '\0');

    // The page map is a row of a data page that the definition points at.
    std::string zeroedMap = good;
    const std::uint32_t mapRow = at32(good, definition + kUsageMapOffset);
    // The low byte of the pointer is the row and the bits above it are the page: 0x00000501 means
    // row 1 of page 5.
    const std::size_t mapPage = (mapRow >> 8) * kPage;
    const std::size_t row = mapRow & 0xFF;
    // Each row has a two-byte entry behind the row count, and the mask keeps the offset without
    // the top three bits. For row 1 the entry is at 12 + 2 + 2 = 16.
    const std::size_t start = at16(good, mapPage + kRowCountOffset + 2 + row * 2) & 0x1FFF;
    // Rows fill a page from its end downwards, so a row stops where the one before it starts. For
    // row 1 that is the entry at 12 + 2 = 14, which belongs to row 0; row 0 itself runs to the end
    // of the page.
    const std::size_t end = row == 0 ? kPage : at16(good, mapPage + kRowCountOffset + row * 2) & 0x1FFF;
    std::fill(zeroedMap.begin() + static_cast<std::ptrdiff_t>(mapPage + start),
              zeroedMap.begin() + static_cast<std::ptrdiff_t>(mapPage + end), '\0');

    std::string garbage = good;
    // The fixed seed gives the same garbage on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // The first 8 bytes of the page survive, among them the type byte 2 that marks it as a
    // definition.
    for (std::size_t i = definition + 8; i < definition + kPage; ++i)
        garbage[i] = static_cast<char>(random() & 0xFF);

    // Garbage in a property block of the catalogue (on the file's second long
    // value page) sends the reader round a loop of warnings for ever.
    std::string garbageProperties = good;
    std::vector<std::size_t> longValuePages;
    for (std::size_t page = 0; (page + 1) * kPage <= good.size(); ++page) {
        if (good[page * kPage] == 1 && good.compare(page * kPage + 4, 4, "LVAL") == 0)
            longValuePages.push_back(page);
    }
    if (longValuePages.size() < 2)
        throw std::runtime_error("the engine's Jet file is not the one expected");
    // None of the eight bytes is zero, so the literal is taken whole and the replacement leaves
    // the file's length and all later offsets unchanged.
    garbageProperties.replace(longValuePages[1] * kPage + 2810, 8, "\x84\x6D\xB1\x1D\x90\x24\xB2\x65");

    const std::vector<std::pair<std::string, std::string>> files = {
        {"CutInHalf", good.substr(0, good.size() / 2)},
        {"CutToThreePages", good.substr(0, 3 * kPage)},
        {"ZeroedHeader", zeroedHeader},
        {"ZeroedBehindSignature", zeroedBehindSignature},
        {"ZeroedPageMap", zeroedMap},
        {"GarbageTableDefinition", garbage},
        {"GarbageProperties", garbageProperties},
        {"ZeroBytes", ""},
    };
    std::vector<DamagedJet> out;
    for (const auto &[name, bytes] : files) {
        const std::filesystem::path path = folder / (name + ".mdb");
        writeFile(path, bytes);
        out.push_back({name, path});
    }
    return out;
}

std::vector<std::vector<std::optional<std::string>>> exportedRows(const std::filesystem::path &jet, const std::string &table)
{
    const std::string command =
        "mdb-export -T '%Y-%m-%d %H:%M:%S' " + shellWord(jet) + " " + shellWord(table);
    // The deleter calls pclose, so the pipe is also closed when the parsing below throws.
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        throw std::runtime_error("mdb-export cannot be started");
    std::string csv;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        csv.append(buffer, n);
    // Fields separated by commas, rows by newlines, quoted fields with "" for ".
    std::vector<std::vector<std::optional<std::string>>> rows(1);
    std::string field;
    bool quoted = false;
    bool wasQuoted = false;
    const auto endField = [&] {
        rows.back().push_back(field.empty() && !wasQuoted ? std::nullopt : std::optional<std::string>(field));
        field.clear();
        wasQuoted = false;
    };
    for (std::size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        // Inside quotes, commas and newlines belong to the field. A doubled quote adds one quote
        // and skips its partner, so "a""b" reads as a"b.
        if (quoted) {
            if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"')
                field += csv[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = wasQuoted = true;
        } else if (c == ',') {
            endField();
        } else if (c == '\n') {
            endField();
            rows.emplace_back();
        } else {
            field += c;
        }
    }
    // Every newline opens another row, so an empty one is left after the last. With no output at
    // all this removes the initial row and the result is empty.
    rows.pop_back();
    return rows;
}

} // namespace testsupport

/*
 * Copies a file by way of a temporary file that is renamed to the destination at the end, and cuts
 * texts into tokens. Copy prepares the paths and folders and hands over to copyThrough, which
 * reports progress between pieces. m_partial names the temporary file for as long as one may
 * exist; Copy's catch, the destructor and an outside caller of discardPartial all rely on it.
 */
#include "FileCopyClass.h"

#include "files.h"
#include "sub_Commun_files.h"
#include "sub_Commun_text.h"
#include "vbnum.h"

#include <fstream>
#include <random>
#include <vector>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string &what, const fs::path &path)
{
    throw fs::filesystem_error(what, path, std::make_error_code(std::errc::io_error));
}

// The name stays in the destination's own folder, so the final rename does not cross file systems.
// For example, "a.mdb" may become ".a.mdb.part-4711".
fs::path partialName(const fs::path &destination)
{
    static std::mt19937 random{std::random_device{}()};
    return destination.parent_path() /
           ("." + destination.filename().string() + ".part-" + std::to_string(random() % 1000000));
}

} // namespace

FileCopyClass::~FileCopyClass()
{
    discardPartial();
}

// Harmless to call twice: m_partial is emptied, so a second call, as when a copy unwinds after an
// outside discard, does nothing. A failing removal is ignored.
void FileCopyClass::discardPartial()
{
    if (m_partial.empty())
        return;
    std::error_code ec;
    fs::remove(m_partial, ec);
    m_partial.clear();
}

void FileCopyClass::Copy(const std::string &SourceFile, const std::string &Destination)
{
    m_fileInCopy = SourceFile;
    const std::size_t chunk = CacheSize == 0 ? 32000 : static_cast<std::size_t>(CacheSize);
    if (!sub_Commun::File_Exists(SourceFile))
        return;
    const fs::path source = platform::resolveCaseBlind(platform::pathFromText(SourceFile)).value();
    // The slash is found in the normalized text but the cut is made in Destination, so normalizing
    // must not change the length.
    const int slash = sub_Commun::Find_Last(platform::normalizeSeparators(Destination), "/");
    MakeSubDir(Destination.substr(0, static_cast<std::size_t>(slash)));
    const fs::path destination = platform::resolveForWrite(platform::pathFromText(Destination));
    try {
        copyThrough(source, destination, chunk);
    } catch (...) {
        // Also reached by exceptions thrown from processEvents or waitSeconds.
        discardPartial();
        throw;
    }
}

void FileCopyClass::copyThrough(const fs::path &source, const fs::path &destination, std::size_t chunk)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        fail("cannot open the source", source);
    const std::uintmax_t length = fs::file_size(source);
    // Set before the file is created, so that any later failure finds it to remove.
    m_partial = partialName(destination);
    std::ofstream out(m_partial, std::ios::binary | std::ios::trunc);
    if (!out)
        fail("cannot create the destination", m_partial);

    std::vector<char> piece(chunk);
    std::uintmax_t written = 0;
    auto readPiece = [&](std::size_t size) {
        if (!in.read(piece.data(), static_cast<std::streamsize>(size)))
            fail("cannot read the source", source);
    };
    auto writeOut = [&](const std::string &bytes) {
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            fail("cannot write the destination", m_partial);
        written += bytes.size();
    };
    // An empty file ends up here too, since chunk is at least 1, so the percentage below never
    // divides by 0.
    if (length < chunk) {
        readPiece(static_cast<std::size_t>(length));
        writeOut(std::string(piece.data(), static_cast<std::size_t>(length)));
    } else {
        std::string buffer;
        std::size_t pieceLength = chunk;
        std::uintmax_t read = 0;
        while (read < length) {
            readPiece(pieceLength);
            read += pieceLength;
            buffer.append(piece.data(), pieceLength);
            // Two pieces are gathered per write. With 100000 bytes and a chunk of 32000, 64000
            // bytes go out after the second piece; the last piece is cut to 4000 and the remaining
            // 36000 are written after the loop.
            if (buffer.size() >= 2 * chunk) {
                writeOut(buffer);
                buffer.clear();
                if (Tempo > 0 && waitSeconds)
                    waitSeconds(Tempo);
            }
            // Counts bytes written, not read: 0, 64, 64, 64 in that example.
            m_percentReady = platform::cInt(100.0 * static_cast<double>(written) / static_cast<double>(length)).value_or(0);
            if (processEvents)
                processEvents();
            if (length - read < pieceLength)
                pieceLength = static_cast<std::size_t>(length - read);
        }
        writeOut(buffer);
    }
    // Closing flushes the stream, so a full disk may show only now; it must be checked before the
    // rename.
    out.close();
    if (!out)
        fail("cannot write the destination", m_partial);
    std::error_code ec;
    // A read-only source (0444) gives a copy its owner can write (0644).
    fs::permissions(m_partial, fs::status(source).permissions() | fs::perms::owner_write, ec);
    fs::rename(m_partial, destination);
    // Forgotten only after the rename succeeded; a failed rename still needs the cleanup.
    m_partial.clear();
}

void FileCopyClass::MakeSubDir(const std::string &CompletePath)
{
    sub_Commun::MakeSubDir(CompletePath);
}

std::int16_t FileCopyClass::Parse_Path(const std::string &strChaine, const std::string &Separateur)
{
    for (int i = 0; i < m_tokenCount; ++i)
        m_tokens[static_cast<std::size_t>(i)].clear();
    const std::string separator = Separateur.empty() ? "/" : Separateur;
    m_tokenCount = 0;
    std::string rest = strChaine;
    // Runs at least once, so an empty text gives one token and index 0, and the last-token lookup
    // below is valid.
    do {
        if (m_tokenCount >= static_cast<int>(m_tokens.size()))
            throw platform::VbError(9, "Subscript out of range");
        m_tokens[static_cast<std::size_t>(m_tokenCount++)] = sub_Commun::Take_Token(rest, separator);
    } while (!rest.empty());
    m_lastInfoAscii = m_tokens[static_cast<std::size_t>(m_tokenCount - 1)];
    return static_cast<std::int16_t>(m_tokenCount - 1);
}

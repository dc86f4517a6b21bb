#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// Copies a file in chunks, exposing the file in copy and its progress, and
// splits texts into tokens. Paths are cp1252 texts ('\' read as '/').
class FileCopyClass {
public:
    FileCopyClass() = default;
    ~FileCopyClass();
    FileCopyClass(const FileCopyClass &) = delete;
    FileCopyClass &operator=(const FileCopyClass &) = delete;

    const std::string &LastInfoAscii() const { return m_lastInfoAscii; }
    const std::string &FileInCopy() const { return m_fileInCopy; }

    // Copies SourceFile over Destination, creating its folders; nothing when
    // the source is missing. The copy is written beside the destination under
    // a hidden temporary name and takes the destination's name only once it
    // is complete, so a failure (thrown as std::filesystem::filesystem_error)
    // leaves the earlier destination, or none, never a partial one.
    void Copy(const std::string &SourceFile, const std::string &Destination);

    std::int16_t PercentREady() const { return m_percentReady; }
    std::int32_t CacheSize = 0;
    std::uint8_t Tempo = 0;

    // Creates each folder of CompletePath from its second component on;
    // failures end the creation silently.
    void MakeSubDir(const std::string &CompletePath);

    // Splits strChaine at Separateur into the object's tokens; the last
    // token's index. Throws platform::VbError 9 past 100 tokens.
    std::int16_t Parse_Path(const std::string &strChaine, const std::string &Separateur = "/");

    // Called once per piece of a chunked copy ("window events are processed").
    std::function<void()> processEvents;
    // Called with Tempo after each block written, when Tempo is above 0.
    std::function<void(std::uint8_t seconds)> waitSeconds;

    // Removes the temporary file of a copy under way (when the program ends
    // in the middle of one).
    void discardPartial();

private:
    void copyThrough(const std::filesystem::path &source, const std::filesystem::path &destination, std::size_t chunk);

    std::string m_lastInfoAscii;
    std::string m_fileInCopy;
    std::int16_t m_percentReady = 0;
    std::array<std::string, 100> m_tokens;
    int m_tokenCount = 0;
    std::filesystem::path m_partial;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

// Takes the input apart: fields end at a NUL byte, the last one at the end.
class Input {
public:
    Input(const std::uint8_t *data, std::size_t size) : m_rest(reinterpret_cast<const char *>(data), size) {}

    std::string field()
    {
        const std::size_t end = m_rest.find('\0');
        std::string out(m_rest.substr(0, end));
        m_rest = end == std::string_view::npos ? std::string_view() : m_rest.substr(end + 1);
        return out;
    }
    // The next byte, 0 at the end.
    std::uint8_t byte()
    {
        if (m_rest.empty())
            return 0;
        const auto b = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return b;
    }
    bool empty() const { return m_rest.empty(); }

private:
    std::string_view m_rest;
};

// A folder of this process under the temporary folder, made once and removed
// when the process ends.
inline const std::filesystem::path &workFolder()
{
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("orva-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        // Kept apart from the folder object, which may be gone by then.
        static const std::filesystem::path *const removed = new std::filesystem::path(path);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*removed, ec);
        });
        return path;
    }();
    return folder;
}

} // namespace fuzz

#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The folders that stand for the Windows directory, the install folder, the
// program folder and the work folder.
namespace platform {

// $ORVA_WINDIR, else $XDG_CONFIG_HOME/orva, else $HOME/.config/orva; created
// when missing (a creation failure shows later as failing reads and writes).
std::filesystem::path windowsDir();

// $ORVA_INSTALL_DIR, else $XDG_DATA_HOME/orva, else $HOME/.local/share/orva.
// Not created.
std::filesystem::path installDir();

// $XDG_CACHE_HOME/orva, else $HOME/.cache/orva. Not created.
std::filesystem::path cacheDir();

// The folder of the running executable, unless overridden.
std::filesystem::path programDir();
// Overrides programDir() (tests); an empty path restores the executable's.
void setProgramDir(const std::filesystem::path &dir);

// $TEMP, else $TMP, else /tmp.
std::filesystem::path tempBase();

// Creates a new folder only the user can enter (mode 0700) under base (made
// when missing), its
// name starting with prefix and ending in random characters; nullopt when it
// cannot be created.
std::optional<std::filesystem::path> makePrivateDir(const std::filesystem::path &base,
                                                    std::string_view prefix = "orva-");

} // namespace platform

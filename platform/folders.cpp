/*
 * Works out the programs' folders from environment variables, read afresh at each call, so a
 * changed variable takes effect at the next one. The three per-user folders share one fallback
 * chain in userFolder, and of these only windowsDir creates what it returns. The one state kept
 * here is the override that setProgramDir stores and programDir looks at first.
 */
#include "folders.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> fromEnv(const char *name)
{
    const char *v = std::getenv(name);
    // Set but empty counts as unset; otherwise an empty XDG_CACHE_HOME would give the relative
    // path "orva".
    if (v && *v)
        return fs::path(v);
    return std::nullopt;
}

// $override, else $xdgVar/orva, else $HOME/homeRelative/orva.
fs::path userFolder(const char *override, const char *xdgVar, const char *homeRelative)
{
    // Taken whole, without "orva" added: ORVA_WINDIR=/x gives /x, while XDG_CONFIG_HOME=/x gives
    // /x/orva.
    if (auto dir = override ? fromEnv(override) : std::nullopt)
        return *dir;
    if (auto base = fromEnv(xdgVar))
        return *base / "orva";
    return fromEnv("HOME").value_or(fs::path("/tmp")) / homeRelative / "orva";
}

fs::path &programDirOverride()
{
    static fs::path dir;
    return dir;
}

} // namespace

fs::path windowsDir()
{
    const fs::path dir = userFolder("ORVA_WINDIR", "XDG_CONFIG_HOME", ".config");
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

fs::path installDir()
{
    return userFolder("ORVA_INSTALL_DIR", "XDG_DATA_HOME", ".local/share");
}

fs::path cacheDir()
{
    return userFolder(nullptr, "XDG_CACHE_HOME", ".cache");
}

fs::path programDir()
{
    if (!programDirOverride().empty())
        return programDirOverride();
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : exe.parent_path();
}

void setProgramDir(const fs::path &dir)
{
    programDirOverride() = dir;
}

fs::path tempBase()
{
    return fromEnv("TEMP").value_or(fromEnv("TMP").value_or(fs::path("/tmp")));
}

std::optional<fs::path> makePrivateDir(const fs::path &base, std::string_view prefix)
{
    std::error_code ec;
    fs::create_directories(base, ec);
    // mkdtemp overwrites the six X's in place, so tmpl afterwards holds the real name.
    std::string tmpl = (base / (std::string(prefix) + "XXXXXX")).string();
    if (!mkdtemp(tmpl.data()))
        return std::nullopt;
    chmod(tmpl.c_str(), S_IRWXU); // mkdtemp already gives 0700; keep it whatever the umask did
    return fs::path(tmpl);
}

} // namespace platform

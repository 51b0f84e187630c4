// How the program's CP866 names find their entries on this host's disk: cut names, DOS masks,
// resolution without regard to letter case, and the current directory.
#include "base/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (Cp866Upper(static_cast<uint8_t>(a[i])) != Cp866Upper(static_cast<uint8_t>(b[i])))
            return false;
    }
    return true;
}

// One part of a mask against one part of a name: "*" takes the rest of the part, "?" one character
// (or none once the name's part has ended), any other character itself in either case.
bool PartMatches(std::string_view mask, std::string_view name)
{
    size_t at = 0;
    for (char c : mask) {
        if (c == '*')
            return true;
        if (c == '?') {
            if (at < name.size())
                at++;
            continue;
        }
        if (at >= name.size() ||
            Cp866Upper(static_cast<uint8_t>(c)) != Cp866Upper(static_cast<uint8_t>(name[at])))
            return false;
        at++;
    }
    return at == name.size();
}

// Splits at the last "."; the entries "." and ".." are names without an extension.
void SplitAtDot(std::string_view s, std::string_view *base, std::string_view *ext, bool *dot)
{
    const size_t p = s.rfind('.');
    if (s == "." || s == ".." || p == std::string_view::npos) {
        *base = s;
        *ext = std::string_view();
        *dot = false;
        return;
    }
    *base = s.substr(0, p);
    *ext = s.substr(p + 1);
    *dot = true;
}

// The names of a directory that the program may know: neither "." nor ".." nor a hidden entry
// (a name starting with "."), in byte order. The directory search lists by the same rule.
std::vector<std::string> VisibleNames(const fs::path &dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    while (!ec && it != end) {
        std::string n = it->path().filename().string();
        if (!n.empty() && n[0] != '.')
            names.push_back(std::move(n));
        it.increment(ec);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The on-disk name for one CP866 part of a name inside dir: the entry of that very name, else the
// first (in byte order) whose name, else whose cut name, equals it without regard to case. *found
// tells whether an existing entry was taken.
std::string EntryFor(const fs::path &dir, const Text &part, bool *found)
{
    const std::string utf8 = Utf8(part);
    std::error_code ec;
    *found = true;
    if (fs::exists(fs::symlink_status(dir / utf8, ec)))
        return utf8;
    const std::vector<std::string> names = VisibleNames(dir);
    for (const std::string &n : names) {
        if (SameLetters(Cp866(n), part))
            return n;
    }
    for (const std::string &n : names) {
        if (SameLetters(HostCutName(n), part))
            return n;
    }
    *found = false;
    return utf8;
}

} // namespace

Text HostCutName(const std::string &utf8_name)
{
    const Text t = Cp866(utf8_name);
    const size_t dot = t.rfind('.');
    if (dot == Text::npos)
        return t.substr(0, 8);
    return t.substr(0, std::min<size_t>(dot, 8)) + t.substr(dot, 4);
}

bool HostMaskMatch(const Text &mask, const Text &name)
{
    std::string_view mb, me, nb, ne;
    bool mdot, ndot;
    SplitAtDot(mask, &mb, &me, &mdot);
    SplitAtDot(name, &nb, &ne, &ndot);
    if (!PartMatches(mb, nb))
        return false;
    // a mask without an extension takes only names without one, as "TEK" is not "TEK.DAT"
    return mdot ? PartMatches(me, ne) : ne.empty();
}

std::string HostResolve(const Text &name)
{
    // Every directory part is looked up by the same rule as the last part, so a directory typed in
    // other letters is found too; once a part does not exist, the rest is taken as it stands.
    if (name.empty())
        return std::string();
    const bool absolute = name[0] == '/';
    std::string out = absolute ? "/" : "";
    fs::path dir = absolute ? fs::path("/") : fs::path(".");
    bool exists = true;
    size_t from = 0;
    while (from <= name.size()) {
        size_t to = name.find('/', from);
        if (to == Text::npos)
            to = name.size();
        const Text part = name.substr(from, to - from);
        from = to + 1;
        if (part.empty())
            continue;
        std::string chosen;
        if (part == "." || part == "..") {
            chosen = part;
        } else if (exists) {
            chosen = EntryFor(dir, part, &exists);
        } else {
            chosen = Utf8(part);
        }
        if (!out.empty() && out.back() != '/')
            out += '/';
        out += chosen;
        dir /= chosen;
    }
    return out;
}

bool HostChangeDir(const Text &path)
{
    if (path.empty())
        return false;
    const std::string target = HostResolve(path);
    std::error_code ec;
    if (!fs::is_directory(target, ec))
        return false;
    fs::current_path(target, ec);
    return !ec;
}

Text HostCurrentDir()
{
    std::error_code ec;
    const fs::path p = fs::current_path(ec);
    if (ec)
        return Text();
    Text t = Cp866(p.string());
    TextCut(&t);
    return t;
}

std::FILE *HostOpenRead(const std::string &path, int *error)
{
    int why = 0;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0) {
        why = errno;
    } else if (fstat(fd, &st) != 0) {
        why = errno;
    } else if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    } else {
        const int flags = fcntl(fd, F_GETFL);
        std::FILE *f = flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : fdopen(fd, "rb");
        if (f != nullptr)
            return f;
        why = errno;
    }
    if (fd >= 0)
        close(fd);
    if (error != nullptr)
        *error = why;
    errno = why;
    return nullptr;
}

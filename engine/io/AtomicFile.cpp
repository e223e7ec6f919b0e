/*
 * Reads whole files and replaces them through a temp file, using POSIX calls directly so that
 * flushing and renaming are under its control. Write fills and syncs the temp file, renames it
 * over the target and then syncs the folder; that order is what keeps a half-written file from
 * taking the target's name. Failures come back as a false or empty result with a message built
 * from errno. RemoveOrphans clears temp files left by writes that were cut short.
 */
#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Returns false in every case, so a caller can set the message and leave in one statement.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// One write call may take only part of the data, so the loop goes on from where it stopped: if 4
// of 10 bytes are taken, p moves by 4 and 6 are left. A call interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the file is
// already replaced by then, so that is not reported.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

// The name depends on the target alone, so two writes to the same target share a temp file and
// must not overlap.
std::filesystem::path AtomicFile::TempPathFor(const std::filesystem::path& target) {
    std::filesystem::path tmp = target;
    tmp += kTempSuffix;
    return tmp;
}

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view bytes, std::string* error) {
    const std::filesystem::path tmp = TempPathFor(target);
    // O_TRUNC lets a temp file left by an earlier interrupted write be reused.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create " + tmp.string() + ": " + ErrnoText(errno));
    auto abandon = [&](std::string why) {
        // Saved first, because close and unlink may overwrite errno before the message is built.
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return Fail(error, std::move(why) + ": " + ErrnoText(err));
    };
    if (!WriteAll(fd, bytes)) return abandon("cannot write " + tmp.string());
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (::fsync(fd) != 0) return abandon("cannot flush " + tmp.string() + " to disk");
    // This branch does not use abandon, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return Fail(error, "cannot close " + tmp.string() + ": " + ErrnoText(err));
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return Fail(error, "cannot replace " + target.string() + ": " + ErrnoText(err));
    }
    SyncFolder(target.parent_path());
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path, std::string* error,
                                            std::size_t maxBytes) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail("cannot open " + path.string() + ": " + ErrnoText(errno));
    std::string out;
    char buf[1 << 14];
    for (;;) {
        // A folder can be opened read-only, so it is this read that fails for one. An empty file
        // gives an empty string, not an empty optional.
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return fail("cannot read " + path.string() + ": " + ErrnoText(err));
        }
        if (n == 0) break;
        // Checked before appending, so out never grows past the limit; a file of exactly maxBytes
        // is accepted.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return fail(path.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

bool AtomicFile::MoveAside(const std::filesystem::path& path, std::string_view suffix, std::string* error) {
    std::filesystem::path aside = path;
    aside += std::string(suffix);
    if (::rename(path.c_str(), aside.c_str()) != 0)
        return Fail(error, "cannot rename " + path.string() + " to " + aside.string() + ": " + ErrnoText(errno));
    SyncFolder(path.parent_path());
    return true;
}

// A folder that cannot be opened sets ec, so the loop is not entered and the result is 0.
int AtomicFile::RemoveOrphans(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    int removed = 0;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A file named with the bare suffix is left alone, since it has no target name in front.
        if (name.size() <= kTempSuffix.size() || !name.ends_with(kTempSuffix)) continue;
        // Separate from ec, so trouble with one file does not end the walk over the rest.
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        if (std::filesystem::remove(it->path(), fileEc)) {
            ++removed;
            Debug::LogWarning("Removed " + it->path().string() + ", left by a write that did not finish");
        }
    }
    return removed;
}

}  // namespace engine

/*
 * Reads and writes the player's files through POSIX calls so that every failure becomes a short
 * reason. read_file_limited checks the file's type and size before reading it in chunks up to a
 * limit. write_file_atomically writes into a mkstemp file beside the target, flushes and closes
 * it, renames it over the target, then syncs the folder. Those temporaries carry kTemporarySuffix
 * plus six characters, which remove_stale_temporaries looks for later. Fd closes descriptors on
 * every return path, and move_aside renames without replacing anything.
 */
#include "app/file_store.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace valdrin::app {

namespace {

// Shared by the write and the clean-up, so that the clean-up finds exactly the names writes make;
// changing it on one side alone would leave files behind.
constexpr std::string_view kTemporarySuffix = ".new-";

std::string errno_text(int error) { return std::strerror(error); }

// Closes the descriptor when it goes.
class Fd {
public:
    // Takes ownership of the descriptor; a negative value means there is none to close.
    explicit Fd(int fd) : fd_(fd) { }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // close(2) can report a failed write-back; it is checked when it matters.
    int close()
    {
        // fd_ becomes -1 whatever close returns, so the destructor never closes the same number a
        // second time.
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// So that the rename itself reaches the disk; file systems that cannot
// sync a folder are not an error worth telling the player about.
void sync_folder(const std::filesystem::path& folder)
{
    // An empty folder means the working directory: "session.json" has parent "" and "." is opened.
    // O_DIRECTORY makes the open fail on anything that is not a folder, and a failure is ignored.
    Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

} // namespace

ReadResult read_file_limited(const std::filesystem::path& file, std::uintmax_t limit)
{
    ReadResult result;
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one; the type checks below then reject both.
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        const int error = errno;
        // The default status is Missing, so the untouched result is the answer for a file that is
        // not there.
        if (error == ENOENT)
            return result;
        result.status = ReadResult::Status::Failed;
        // ENOTDIR comes when a part of the path that should be a folder is a file.
        result.problem = error == ENOTDIR ? "cannot be reached: a file stands where a folder should be"
                                          : "cannot be read: " + errno_text(error);
        return result;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        result.status = ReadResult::Status::Failed;
        result.problem = "cannot be read: " + errno_text(errno);
        return result;
    }
    if (S_ISDIR(info.st_mode)) {
        result.status = ReadResult::Status::Failed;
        result.problem = "is a folder, not a file";
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        // A pipe or a device could block or never end.
        result.status = ReadResult::Status::Failed;
        result.problem = "is not a plain file";
        return result;
    }
    // Checking st_size first avoids reading a file already known to be too big; the loop below
    // still guards against growth.
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        result.status = ReadResult::Status::TooLarge;
        return result;
    }
    // The size can change while reading; never read past the limit.
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result.status = ReadResult::Status::Failed;
            result.problem = "cannot be read: " + errno_text(errno);
            return result;
        }
        if (got == 0)
            break;
        // Checked before appending, so text never exceeds limit. With limit 20000, a file of
        // exactly 20000 bytes is read as 16384 then 3616 and is Read; one byte more makes 20001 >
        // 20000 and TooLarge.
        if (text.size() + static_cast<std::size_t>(got) > limit) {
            result.status = ReadResult::Status::TooLarge;
            return result;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    result.status = ReadResult::Status::Read;
    result.text = std::move(text);
    return result;
}

int rename_file(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // rename reports failure through errno; handing back the value itself matches the RenameFile
    // contract, so tests can substitute a failing rename.
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::optional<std::string> write_file_atomically(const std::filesystem::path& file, std::string_view text,
                                                 const RenameFile& rename)
{
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // not_a_directory or file_exists here means a plain file sits where a folder on the path
        // should be.
        if (ec) {
            if (ec == std::errc::not_a_directory || ec == std::errc::file_exists)
                return "the folder " + folder.string() + " cannot be made (a file stands in the way)";
            return "the folder " + folder.string() + " cannot be made (" + ec.message() + ")";
        }
    }
    // Beside the file, so the rename stays within one file system.
    std::string temporary = file.string() + std::string(kTemporarySuffix) + "XXXXXX";
    // mkstemp makes it readable by the player alone, as a saved game should be.
    Fd fd(::mkstemp(temporary.data()));
    if (fd.get() < 0)
        return "no new file can be made in " + folder.string() + " (" + errno_text(errno) + ")";

    // Removes the temporary by name on every later failure, even after the descriptor is closed,
    // so a failed write leaves nothing new beside the file.
    const auto fail = [&](const std::string& why) -> std::optional<std::string> {
        ::unlink(temporary.c_str());
        return why;
    };
    std::string_view rest = text;
    // write may take only part of the buffer; the loop sends the rest and retries calls cut short
    // by a signal.
    while (!rest.empty()) {
        const ssize_t wrote = ::write(fd.get(), rest.data(), rest.size());
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return fail("writing failed (" + errno_text(errno) + ")");
        }
        rest.remove_prefix(static_cast<std::size_t>(wrote));
    }
    // The data must reach the disk before the rename, or a crash could leave the new name pointing
    // at an empty or partial file.
    if (::fsync(fd.get()) != 0)
        return fail("writing failed (" + errno_text(errno) + ")");
    // close can report a delayed write-back error, so its result is checked before the file takes
    // the target's place.
    if (fd.close() != 0)
        return fail("writing failed (" + errno_text(errno) + ")");
    if (const int error = rename(temporary, file); error != 0) {
        if (error == EISDIR || error == ENOTEMPTY || error == EEXIST)
            return fail("a folder stands in its place");
        return fail("the new file cannot take its place (" + errno_text(error) + ")");
    }
    // Makes the rename itself durable; the new contents were already synced above.
    sync_folder(folder);
    return std::nullopt;
}

void remove_stale_temporaries(const std::filesystem::path& file)
{
    const std::string prefix = file.filename().string() + std::string(kTemporarySuffix);
    // Temporaries written within the last minute are kept, since another running game may still be
    // writing one.
    const auto old_enough = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code ec;
    // An empty parent path means the working directory; an error opening or walking it just ends
    // the loop.
    std::filesystem::directory_iterator it(file.parent_path().empty() ? "." : file.parent_path(), ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // mkstemp's six characters, nothing else.
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix))
            continue;
        std::error_code entry_ec;
        // entry_ec is checked last because is_regular_file and last_write_time only set it; an
        // entry whose type or time cannot be read is left alone.
        if (!it->is_regular_file(entry_ec) || it->last_write_time(entry_ec) > old_enough || entry_ec)
            continue;
        ::unlink(it->path().c_str());
    }
}

std::optional<std::filesystem::path> move_aside(const std::filesystem::path& file, std::string_view suffix,
                                                std::string& problem)
{
    // Tries file+suffix first, then file+suffix+".2" up to ".1000": for "session.json" and
    // ".broken" the second choice is "session.json.broken.2".
    const std::string base = file.string() + std::string(suffix);
    for (int n = 1; n <= 1000; ++n) {
        const std::filesystem::path aside = n == 1 ? base : base + "." + std::to_string(n);
        struct stat info {};
        // lstat, so a dangling link also counts as a taken name.
        if (::lstat(aside.c_str(), &info) == 0)
            continue;
        // Never over a name that turned up since the look.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            sync_folder(file.parent_path());
            return aside;
        }
        const int error = errno;
        // EEXIST means the name appeared between the look and the rename; the next number is
        // tried.
        if (error == EEXIST)
            continue;
        if (error == EINVAL || error == ENOSYS) {
            // A file system without RENAME_NOREPLACE: the look above has to do.
            if (std::rename(file.c_str(), aside.c_str()) == 0)
                return aside;
            problem = errno_text(errno);
            return std::nullopt;
        }
        problem = errno_text(error);
        return std::nullopt;
    }
    // Reached only when all 1000 names were taken.
    problem = "every name from " + base + " to " + base + ".1000 is taken";
    return std::nullopt;
}

} // namespace valdrin::app

// The saved game's file against hostile files and failing disks: one line
// for each problem, the file moved aside where it can be, nothing deleted,
// and never half a file.
#include "app/session_file.h"

#include "app/file_store.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace valdrin::app {
namespace {

using testing::line_count;
using testing::listing;
using testing::read_text;
using testing::TempFolder;
using testing::write_text;

TEST(SessionText, OnlyNonEmptyUtf8TextOfASaneSize)
{
    // The last two rows bracket the limit: exactly kLargestSession spaces pass, and one byte more
    // gives the message that names 4 MB. Spaces alone count as text.
    const struct {
        std::string text;
        const char* problem;  // empty: none
    } cases[] = {
        { "{\"screen\": \"hub\"}\n", "" },
        { "{\"name\": \"J\xC3\xBCrgen \xE2\x82\xAC \xF0\x9F\x8E\xAF\"}\r\n\t", "" },
        { "", "is empty" },
        { std::string("{\"a\":\0}", 7), "is not text" },
        { "\x1b[31m{}", "is not text" },
        { "{\"cut\": \"\xE2\x82", "is not text" },  // a character cut off at the end
        { "\xC0\xAF", "is not text" },  // an overlong '/'
        { "\xED\xA0\x80", "is not text" },  // a lone surrogate
        { "\xF4\x90\x80\x80", "is not text" },  // past U+10FFFF
        { "\xFF\xFE{}", "is not text" },
        { std::string(kLargestSession, ' '), "" },
        { std::string(kLargestSession + 1, ' '), "is larger than 4 MB" },
    };
    for (const auto& c : cases) {
        const std::optional<std::string> problem = session_text_problem(c.text);
        // session_text_problem gives no value for acceptable text, and value_or maps that to the
        // table's empty problem. Only the first 40 bytes are echoed, so a failing size row does
        // not flood the output.
        EXPECT_EQ(problem.value_or(""), c.problem) << "'" << c.text.substr(0, 40) << "'";
    }
}

// session_path lies two folders below the temp folder, and neither exists yet. Tests that use it
// therefore also check that a missing file loads silently and that save creates the folders.
class SessionFileTest : public ::testing::Test {
protected:
    std::filesystem::path session_path() const { return folder / "state/valdrin/session.json"; }
    std::string said() const { return messages.str(); }

    TempFolder folder;
    std::ostringstream messages;
};

// What a hostile file is made of, and what must become of it.
struct HostileCase {
    const char* name;
    // Builds the bad entry at the given path, before the SessionFile is made.
    void (*make)(const std::filesystem::path& file);
    const char* why;  // in the line said
    // Relative to the test's temp folder; it is also the name the printed line must contain.
    const char* aside;  // the name it is moved to
};

// write_text opens in binary mode, so NUL and high bytes land unchanged.
void write_bytes(const std::filesystem::path& file, std::string_view bytes) { write_text(file, bytes); }

const HostileCase kHostileFiles[] = {
    { "empty", [](const auto& f) { write_bytes(f, ""); }, "is empty", "session.json.broken" },
    { "binary_garbage",
      [](const auto& f) {
          std::string bytes;
          // 4096 bytes from a fixed formula, the same on every run; all the test needs is that
          // they fail the text check.
          for (int i = 0; i < 4096; ++i)
              bytes += static_cast<char>((i * 7919 + 13) % 256);
          write_bytes(f, bytes);
      },
      "is not text", "session.json.broken" },
    { "truncated_inside_a_character", [](const auto& f) { write_bytes(f, "{\"player\": \"Ren\xC3"); }, "is not text",
      "session.json.broken" },
    { "nul_bytes", [](const auto& f) { write_bytes(f, std::string("{\"a\": 1}\0\0\0\0", 12)); }, "is not text",
      "session.json.broken" },
    { "huge",
      [](const auto& f) {
          write_bytes(f, "{");
          // Pads with zero bytes to one past the limit. The expected reason names the size, not
          // "is not text", so the size check must win over the content check.
          std::filesystem::resize_file(f, kLargestSession + 1);  // sparse: no disk used
      },
      "is larger than 4 MB", "session.json.broken" },
    { "folder_in_its_place",
      [](const auto& f) {
          // The whole folder, contents included, must be renamed aside rather than emptied or
          // removed.
          std::filesystem::create_directory(f);
          write_bytes(f / "inside", "kept");
      },
      "is a folder", "session.json.broken" },
    { "earlier_broken_files_kept",
      [](const auto& f) {
          // With .broken and .broken.2 already taken, the new name must be .broken.3, and the
          // earlier files must keep their contents.
          write_bytes(f, "");
          write_bytes(f.string() + ".broken", "first");
          write_bytes(f.string() + ".broken.2", "second");
      },
      "is empty", "session.json.broken.3" },
};

class HostileSessionFiles : public ::testing::TestWithParam<HostileCase> { };

TEST_P(HostileSessionFiles, AreSaidOnceAndMovedAside)
{
    const HostileCase& c = GetParam();
    TempFolder folder;
    const std::filesystem::path file = folder / "session.json";
    c.make(file);
    // listing joins names with single spaces, so its spaces plus one give the entries before.
    // After the move one name is gone and one is new, so the count must be unchanged.
    const std::string before = listing(folder.path());
    std::ostringstream messages;

    SessionFile session(file, messages);
    EXPECT_FALSE(session.load());

    const std::string said = messages.str();
    EXPECT_EQ(line_count(said), 1) << said;
    EXPECT_NE(said.find(file.string() + " " + c.why), std::string::npos) << said;
    EXPECT_NE(said.find((folder / c.aside).string()), std::string::npos) << said;
    // symlink_status is used so that even a dangling link left under the old name would count as
    // still present.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
    EXPECT_TRUE(std::filesystem::exists(folder / c.aside));
    // Nothing gone: as many names as before, one of them new.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}),
              static_cast<long>(std::count(before.begin(), before.end(), ' ') + 1))
        << listing(folder.path());
    // Only the earlier_broken_files_kept case makes .broken.2, so this checks the older files
    // there.
    if (std::filesystem::exists(folder / "session.json.broken.2")) {
        EXPECT_EQ(read_text(folder / "session.json.broken"), "first");
        EXPECT_EQ(read_text(folder / "session.json.broken.2"), "second");
    }
    // The game starts anew and saves where the bad file was.
    EXPECT_TRUE(session.save("{}"));
    // After the move, the same object must save at the old path and load that text back.
    EXPECT_EQ(session.load(), "{}");
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSessionFiles, ::testing::ValuesIn(kHostileFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionFileTest, NoFileIsANewGameSilently)
{
    SessionFile session(session_path(), messages);
    // A missing file means a new game: no text and no line printed.
    EXPECT_FALSE(session.load());
    EXPECT_EQ(said(), "");
}

TEST_F(SessionFileTest, SavedTextLoadsBackAndStays)
{
    SessionFile session(session_path(), messages);
    ASSERT_TRUE(session.save("{\"screen\": \"hub\"}\n"));
    EXPECT_EQ(session.load(), "{\"screen\": \"hub\"}\n");
    // A second load gives the same text, so load neither consumes nor moves a good file.
    EXPECT_EQ(session.load(), "{\"screen\": \"hub\"}\n");
    ASSERT_TRUE(session.save("{\"screen\": \"shop\"}\n"));
    EXPECT_EQ(session.load(), "{\"screen\": \"shop\"}\n");
    // After two saves only the target remains in its folder, with nothing else written beside it.
    EXPECT_EQ(listing(session_path().parent_path()), "session.json") << "no temporary file left";
    EXPECT_EQ(said(), "");
}

TEST_F(SessionFileTest, TextTheGameCannotRestoreIsSetAsideByTheCaller)
{
    write_text(folder / "session.json", "{\"screen\": \"nowhere\"");
    SessionFile session(folder / "session.json", messages);
    const std::optional<std::string> text = session.load();
    // An unclosed object is still valid text, so load returns it. Only the caller that parses it
    // can tell it is damaged, and set_aside then moves it and prints the line.
    ASSERT_TRUE(text) << "valid text: only the game can tell it is damaged";
    session.set_aside("is damaged JSON");
    // The reason passed to set_aside is put into the line word for word, between the path and the
    // name it was moved to.
    EXPECT_EQ(said(), "valdrin: the saved game " + (folder / "session.json").string()
                          + " is damaged JSON; it is kept as " + (folder / "session.json.broken").string()
                          + " and a new game starts\n");
    EXPECT_EQ(read_text(folder / "session.json.broken"), *text);
}

TEST_F(SessionFileTest, SetAsideThatCannotMoveStillSaysOneLine)
{
    // The folder "gone" does not exist, so there is nothing to move, yet set_aside still prints
    // exactly one line.
    SessionFile session(folder / "gone/session.json", messages);
    session.set_aside("names a screen the game does not have");
    EXPECT_EQ(line_count(said()), 1) << said();
    EXPECT_NE(said().find("cannot be moved aside"), std::string::npos) << said();
}

TEST_F(SessionFileTest, UnreadableFileIsMovedAside)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads a file whatever its permissions";
    write_text(folder / "session.json", "{}");
    // The file exists but cannot be opened, which is a different case from a missing file; it is
    // still moved aside.
    std::filesystem::permissions(folder / "session.json", std::filesystem::perms::none);
    SessionFile session(folder / "session.json", messages);
    EXPECT_FALSE(session.load());
    EXPECT_EQ(line_count(said()), 1) << said();
    EXPECT_NE(said().find("cannot be read"), std::string::npos) << said();
    EXPECT_TRUE(std::filesystem::exists(folder / "session.json.broken"));
}

TEST_F(SessionFileTest, FailingSavesAreSaidOnceAndTheGameGoesOn)
{
    // A file where its folder should be stops the save even for root.
    write_text(folder / "state", "a file, not a folder");
    SessionFile session(session_path(), messages);
    EXPECT_FALSE(session.save("{}"));
    EXPECT_FALSE(session.save("{}"));
    // Three failed saves print one line: a repeated failure is not repeated in the output.
    EXPECT_FALSE(session.save("{\"later\": true}"));
    EXPECT_EQ(line_count(said()), 1) << said();
    EXPECT_NE(said().find(session_path().string()), std::string::npos) << said();
    // The file in the way is neither removed nor rewritten by the failing save.
    EXPECT_EQ(read_text(folder / "state"), "a file, not a folder");

    // Once saving works again, a new failure is news.
    std::filesystem::remove(folder / "state");
    // A success clears the once-only state, so the failure after it prints a second line.
    EXPECT_TRUE(session.save("{}"));
    // remove_all because the successful save created state/valdrin/session.json below it.
    std::filesystem::remove_all(folder / "state");
    write_text(folder / "state", "in the way again");
    EXPECT_FALSE(session.save("{}"));
    EXPECT_EQ(line_count(said()), 2) << said();
}

TEST_F(SessionFileTest, AFolderInItsPlaceStopsTheSaveAndIsLeftAlone)
{
    const std::filesystem::path file = folder / "session.json";
    std::filesystem::create_directory(file);
    write_text(file / "inside", "kept");
    SessionFile session(file, messages);
    EXPECT_FALSE(session.save("{}"));
    EXPECT_EQ(line_count(said()), 1) << said();
    // Saving does not replace a folder at the file's path; its contents survive and no temporary
    // is left beside it.
    EXPECT_NE(said().find("a folder stands in its place"), std::string::npos) << said();
    EXPECT_EQ(read_text(file / "inside"), "kept");
    EXPECT_EQ(listing(folder.path()), "session.json") << "no temporary file left";
}

TEST_F(SessionFileTest, NewGameRemovesTheFileOnly)
{
    const std::filesystem::path file = folder / "session.json";
    write_text(file, "{}");
    SessionFile session(file, messages);
    session.remove();
    EXPECT_FALSE(std::filesystem::exists(file));
    // Removing a file that is already gone is silent.
    session.remove();  // already gone: nothing to say
    EXPECT_EQ(said(), "");

    std::filesystem::create_directory(file);
    // A folder at the path is refused: it stays, and one line is printed.
    session.remove();
    EXPECT_TRUE(std::filesystem::is_directory(file)) << "a folder is not the saved game";
    EXPECT_EQ(line_count(said()), 1) << said();
}

TEST_F(SessionFileTest, WritesCutShortByACrashAreClearedAtTheNextStart)
{
    // Writes a file and sets its modification time back by the given minutes.
    const auto age = [&](const char* name, std::chrono::minutes minutes) {
        write_text(folder / name, "half a game");
        std::filesystem::last_write_time(folder / name, std::filesystem::file_time_type::clock::now() - minutes);
    };
    write_text(folder / "session.json", "{}");
    // Of all these, only this one goes by the time load returns. It is old and named after this
    // file. The fresh one may be another game's write, new-notmine is kept although just as old,
    // settings.ini's belongs to another file, and .broken is a kept file.
    age("session.json.new-aB3xYz", std::chrono::minutes(90));
    age("session.json.new-q1w2e3", std::chrono::minutes(0));  // another game's write in progress
    age("session.json.new-notmine", std::chrono::minutes(90));
    age("settings.ini.new-aB3xYz", std::chrono::minutes(90));
    age("session.json.broken", std::chrono::minutes(90));
    SessionFile session(folder / "session.json", messages);
    EXPECT_EQ(session.load(), "{}");
    EXPECT_EQ(listing(folder.path()),
              "session.json session.json.broken session.json.new-notmine session.json.new-q1w2e3 settings.ini.new-aB3xYz");
    EXPECT_EQ(said(), "");
}

TEST_F(SessionFileTest, ARenameThatFailsLeavesTheOldFileWhole)
{
    const std::filesystem::path file = folder / "session.json";
    write_text(file, "old game");
    // RenameFile reports an errno value. Here it always fails with EXDEV, and the problem text
    // must include that error's message.
    const RenameFile failing = [](const auto&, const auto&) { return EXDEV; };
    const std::optional<std::string> problem = write_file_atomically(file, "new game", failing);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(std::strerror(EXDEV)), std::string::npos) << *problem;
    EXPECT_EQ(read_text(file), "old game");
    // After a failed rename the temporary is removed and the target keeps its old bytes.
    EXPECT_EQ(listing(folder.path()), "session.json") << "no temporary file left";
}

TEST_F(SessionFileTest, AWriteCutShortLeavesTheOldFileWhole)
{
    // A child whose file size limit stops the write halfway, as a full disk
    // would; the limit stays in the child.
    const std::filesystem::path file = folder / "session.json";
    write_text(file, "old game");
    // The file size limit is set only in the forked child, so the test process can go on writing
    // files afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        // A 1000-byte limit against 100000 bytes of text, so the write stops partway.
        const rlimit limit { 1000, 1000 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::optional<std::string> problem = write_file_atomically(file, std::string(100000, 'n'));
        ::_exit(problem && problem->find("writing failed") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The child exits 0 only if write_file_atomically reported a failed write.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail as a full disk would";
    // The cut-short write went to a temporary, so the target still holds its old bytes.
    EXPECT_EQ(read_text(file), "old game");
    EXPECT_EQ(listing(folder.path()), "session.json") << "no temporary file left";
}

} // namespace
} // namespace valdrin::app

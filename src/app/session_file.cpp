/*
 * Checks and handles the saved game's file on disk. load reads it with a size limit, refuses
 * anything that is not well-formed UTF-8 text free of control bytes other than tab and line ends,
 * and moves an unusable file aside under a .broken name instead of deleting it. save writes the
 * whole text through write_file_atomically. save and remove report failures through say_once,
 * which drops a line identical to the one said just before, so a repeating failure is said once; a
 * successful save clears that memory.
 */
#include "app/session_file.h"

#include "app/file_store.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace valdrin::app {

namespace {

// Length of the UTF-8 sequence that starts at text[i] and is well formed
// (no overlong forms, no surrogates, nothing past U+10FFFF), or 0.
std::size_t utf8_sequence(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // With lead E0, a second byte of 80 to 9F would be an overlong form below U+0800; with ED,
        // A0 to BF would encode surrogates. So the second byte's range narrows.
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // With lead F0, a second byte of 80 to 8F would be overlong; with F4, 90 and above would
        // go past U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        // Continuation bytes 80 to BF, the overlong-only leads C0 and C1, and F5 to FF never start
        // a sequence.
        return 0;
    }
    // A sequence cut off by the end of the text is malformed. The check comes before any
    // continuation byte is read, so byte() never indexes past the end.
    if (i + length > text.size())
        return 0;
    // E.g. E2 82 AC (U+20AC): lead E2 gives length 3 with the full 80..BF range, both following
    // bytes pass, and the result is 3.
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

} // namespace

std::optional<std::string> session_text_problem(std::string_view text)
{
    if (text.empty())
        return "is empty";
    // The size is checked before the scan, with the same limit load passes to read_file_limited.
    if (text.size() > kLargestSession)
        return "is larger than 4 MB";
    // i moves by whole sequences, so only lead bytes reach the control check; continuation bytes
    // are all 0x80 or above anyway.
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // JSON text holds no control characters but its white space.
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return "is not text";
        const std::size_t length = utf8_sequence(text, i);
        if (length == 0)
            return "is not text";
        i += length;
    }
    return std::nullopt;
}

SessionFile::SessionFile(std::filesystem::path file, std::ostream& messages)
    : file_(std::move(file)), messages_(messages)
{
}

std::optional<std::string> SessionFile::load()
{
    remove_stale_temporaries(file_);
    // A missing file is a first start and is silent. An unreadable, oversized or non-text file is
    // set aside, so the next start does not trip on it again.
    ReadResult read = read_file_limited(file_, kLargestSession);
    switch (read.status) {
    case ReadResult::Status::Missing:
        return std::nullopt;
    case ReadResult::Status::Failed:
        set_aside(read.problem);
        return std::nullopt;
    case ReadResult::Status::TooLarge:
        set_aside("is larger than 4 MB");
        return std::nullopt;
    case ReadResult::Status::Read:
        break;
    }
    if (const std::optional<std::string> problem = session_text_problem(read.text)) {
        set_aside(*problem);
        return std::nullopt;
    }
    return std::move(read.text);
}

bool SessionFile::save(std::string_view text)
{
    if (const std::optional<std::string> problem = write_file_atomically(file_, text)) {
        say_once("valdrin: the game cannot be saved to " + file_.string() + ": " + *problem
                 + "; playing on without saving");
        return false;
    }
    // Clearing lets the same failure be said again if it comes back after a success.
    last_said_.clear();
    return true;
}

void SessionFile::set_aside(std::string_view why)
{
    std::string problem;
    if (const std::optional<std::filesystem::path> aside = move_aside(file_, ".broken", problem)) {
        messages_ << "valdrin: the saved game " << file_.string() << ' ' << why << "; it is kept as "
                  << aside->string() << " and a new game starts\n";
    } else {
        messages_ << "valdrin: the saved game " << file_.string() << ' ' << why
                  << " and cannot be moved aside (" << problem << "); a new game starts\n";
    }
    // Flushed at once, so the line is out before a new game starts.
    messages_.flush();
}

void SessionFile::remove()
{
    // unlink, not remove: a folder in its place is not the saved game.
    if (::unlink(file_.c_str()) == 0)
        return;
    // errno is copied before the message is built, since building it calls other functions. ENOENT
    // means there is nothing to remove, which is what was wanted, so it is silent.
    const int error = errno;
    if (error != ENOENT)
        say_once("valdrin: the old saved game " + file_.string() + " cannot be removed (" + std::strerror(error) + ")");
}

void SessionFile::say_once(const std::string& line)
{
    // Only the line said just before is compared, so two different failures that alternate are
    // both said each time.
    if (line == last_said_)
        return;
    last_said_ = line;
    messages_ << line << '\n';
    messages_.flush();
}

} // namespace valdrin::app

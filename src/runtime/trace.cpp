/*
 * Formats and writes trace lines. write builds one JSON object from the time, event name and
 * fields. It sends the object to the first destination set, in this order: the in-memory list, the
 * sink, or the file from open. When a file write or flush fails, write reports once on stderr and
 * closes the file. The file then no longer keeps the trace enabled. twips_text and json_quote
 * supply the formatting.
 */
#include "trace.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace valdrin {

std::string twips_text(Twips v)
{
    // Whole values below 1e9 in magnitude print as integers, so 1440.0 gives "1440", and the bound
    // keeps the long long cast in range. Anything else, including NaN and infinity, falls to %g,
    // so 7.5 gives "7.5".
    if (v == std::floor(v) && std::fabs(v) < 1e9f)
        return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

bool Trace::open(const std::string& path)
{
    // Reopening closes the previous file first; m_path is kept for the write-failure message.
    if (m_file)
        std::fclose(m_file);
    m_path = path;
    m_file = std::fopen(path.c_str(), "w");
    m_error = m_file ? "" : std::strerror(errno);
    return m_file != nullptr;
}

Trace::~Trace()
{
    if (m_file)
        std::fclose(m_file);
}

std::string json_quote(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", u);
                out += buf;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

void Trace::write(Millis t, std::string_view ev, const std::vector<Field>& fields)
{
    if (!enabled())
        return;
    std::string line = "{\"t\":" + std::to_string(t) + ",\"ev\":" + json_quote(ev);
    for (const Field& f : fields) {
        line += ',';
        line += json_quote(f.key);
        line += ':';
        // Literal values go in verbatim, so they must already be valid JSON such as numbers or
        // true/false.
        line += f.form == Form::Literal ? f.value : json_quote(f.value);
    }
    line += '}';
    if (m_in_memory) {
        m_kept.push_back(std::move(line));
        return;
    }
    if (m_sink) {
        m_sink(line);
        return;
    }
    line += '\n';
    // Flushing each line keeps what was written on disk if the process dies.
    if (std::fputs(line.c_str(), m_file) == EOF || std::fflush(m_file) == EOF) {
        std::cerr << "valdrin: cannot write the trace " << m_path << " (" << std::strerror(errno)
                  << "); it stops here\n";
        std::fclose(m_file);
        m_file = nullptr;
    }
}

} // namespace valdrin

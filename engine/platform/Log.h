// Logging: the engine log and the platform log stand-in, both to stderr with a tag.
#pragma once
#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

// printf-style; writes "[engine] <text>" to stderr.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The phone's system log stand-in: "[<tag>] <text>".
void platformLog(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Tests may capture log lines; the sink gets (tag, text). nullptr restores stderr.
using LogSink = std::function<void(const std::string& tag, const std::string& text)>;
void setLogSink(LogSink sink);

}  // namespace engine

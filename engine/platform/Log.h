// Logging: the engine log and the platform log stand-in, both to stderr with a tag.
#pragma once
#include <cstdarg>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

// printf-style; writes "[<tag>] <text>" to stderr.
void logWithTag(const char* tag, const char* fmt, va_list args);

// The tag of the floor a source belongs to: "engine" here; the game's build
// defines ENGINE_LOG_TAG as "game", so its messages say where they come from.
#ifndef ENGINE_LOG_TAG
#define ENGINE_LOG_TAG "engine"
#endif

// printf-style; writes "[<floor's tag>] <text>" to stderr. Internal linkage:
// each floor's sources get their own tag.
[[maybe_unused]] static inline void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
static inline void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logWithTag(ENGINE_LOG_TAG, fmt, args);
    va_end(args);
}
// The phone's system log stand-in: "[<tag>] <text>".
void platformLog(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Tests may capture log lines; the sink gets (tag, text). nullptr restores stderr.
using LogSink = std::function<void(const std::string& tag, const std::string& text)>;
void setLogSink(LogSink sink);

// Where the sink is kept: the engine context's (its first member, so what
// its shutdown logs still reaches it), so a fresh context starts on stderr.
// Outside every context setLogSink keeps nothing and lines go to stderr.
// A line is formatted into the slot's own buffers, so once they have grown a
// line costs no heap, whether the sink keeps it, drops it or it goes to
// stderr; a line logged while another is being delivered (another thread, or
// a sink that logs) uses buffers of its own.
struct LogSinkSlot {
    std::mutex mutex;
    // Shared so that a line copies it out of the lock without allocating.
    std::shared_ptr<const LogSink> sink;
    std::string text;
    std::string line;
    bool busy = false;
};

}  // namespace engine

#include "engine/platform/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/platform/ServiceSlot.h"

namespace engine {

namespace {

LogSinkSlot* installedSink() { return ServiceSlot<LogSinkSlot>::current(); }

std::string format(const char* fmt, va_list args) {
    if (!fmt) return std::string();
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

void emit(const std::string& tag, const std::string& text) {
    LogSink current;
    if (LogSinkSlot* slot = installedSink()) {
        std::lock_guard<std::mutex> lock(slot->mutex);
        current = slot->sink;
    }
    // Called outside the lock, so a sink may log in turn.
    if (current) {
        current(tag, text);
        return;
    }
    // One write per line so lines from several threads do not interleave.
    std::string line = "[" + tag + "] " + text;
    if (line.empty() || line.back() != '\n') line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void logWithTag(const char* tag, const char* fmt, va_list args) { emit(tag ? tag : "", format(fmt, args)); }

void platformLog(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    emit(tag ? tag : "", text);
}

void setLogSink(LogSink s) {
    LogSinkSlot* slot = installedSink();
    if (!slot) return;
    std::lock_guard<std::mutex> lock(slot->mutex);
    slot->sink = std::move(s);
}

}  // namespace engine

/*
 * Formats each message, then delivers it to the installed sink or to stderr. The slot's mutex
 * guards the choice of sink and the claim on shared buffers, but is released before formatting and
 * delivery.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <mutex>

#include "engine/platform/ServiceSlot.h"

namespace engine {

namespace {

LogSinkSlot* installedSink() { return ServiceSlot<LogSinkSlot>::current(); }

// printf into `out`, reusing its capacity.
void formatInto(std::string& out, const char* fmt, va_list args) {
    out.clear();
    if (!fmt) return;
    constexpr size_t kLineRoom = 255;
    if (out.capacity() < kLineRoom) out.reserve(kLineRoom);
    // The string is stretched to its full capacity so vsnprintf can use it all; the extra byte is
    // the terminator's. At capacity 255, a 300-character message fails to fit, and the second call
    // prints it after resizing.
    out.resize(out.capacity());
    va_list copy;
    // The first call consumes its list, so `args` is saved for the second.
    va_copy(copy, args);
    const int n = std::vsnprintf(out.data(), out.size() + 1, fmt, copy);
    va_end(copy);
    if (n <= 0) {
        out.clear();
        return;
    }
    const size_t length = static_cast<size_t>(n);
    const bool fits = length <= out.size();
    out.resize(length);
    if (!fits) std::vsnprintf(out.data(), out.size() + 1, fmt, args);
}

void emit(const char* tag, const char* fmt, va_list args) {
    LogSinkSlot* slot = installedSink();
    std::shared_ptr<const LogSink> sink;
    std::string ownText, ownLine;
    std::string* text = &ownText;
    std::string* line = &ownLine;
    bool borrowed = false;
    if (slot) {
        std::lock_guard<std::mutex> lock(slot->mutex);
        // This copy keeps the sink alive if setLogSink replaces it during delivery.
        sink = slot->sink;
        if (!slot->busy) {
            slot->busy = true;
            borrowed = true;
            text = &slot->text;
            line = &slot->line;
        }
    }
    formatInto(*text, fmt, args);
    const std::string tagText(tag ? tag : "");
    // Called outside the lock, so a sink may log in turn.
    if (sink && *sink) {
        (*sink)(tagText, *text);
    } else {
        // One write per line so lines from several threads do not interleave.
        line->assign("[").append(tagText).append("] ").append(*text);
        if (line->back() != '\n') line->push_back('\n');
        std::fwrite(line->data(), 1, line->size(), stderr);
    }
    if (borrowed) {
        // Released only after delivery, since the sink reads `*text` by reference.
        std::lock_guard<std::mutex> lock(slot->mutex);
        slot->busy = false;
    }
}

}  // namespace

void logWithTag(const char* tag, const char* fmt, va_list args) { emit(tag, fmt, args); }

void platformLog(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(tag, fmt, args);
    va_end(args);
}

// An empty function is stored as null, which selects stderr. A line already being delivered may
// still reach the old sink.
void setLogSink(LogSink s) {
    LogSinkSlot* slot = installedSink();
    if (!slot) return;
    std::shared_ptr<const LogSink> next = s ? std::make_shared<const LogSink>(std::move(s)) : nullptr;
    std::lock_guard<std::mutex> lock(slot->mutex);
    slot->sink = std::move(next);
}

}  // namespace engine

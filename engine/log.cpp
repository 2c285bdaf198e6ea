/*
 * Stores log lines in one process-wide state that is created on first use, and echoes them to
 * standard error while echo is on.
 */
#include "engine/log.h"

#include <cstdio>

namespace vemra {

struct Debug::State {
    std::vector<std::string> lines;
    bool echo = true;
};

Debug::State& Debug::state() {
    static State s;
    return s;
}

void Debug::Log(std::string_view line) {
    auto& s = state();
    s.lines.emplace_back(line);
    // A string_view need not end in a null, so the length is passed explicitly.
    if (s.echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::vector<std::string> Debug::TakeLines() {
    std::vector<std::string> out;
    out.swap(state().lines);
    return out;
}

const std::vector<std::string>& Debug::Lines() { return state().lines; }
void Debug::Clear() { state().lines.clear(); }
void Debug::SetEcho(bool echo) { state().echo = echo; }

}  // namespace vemra

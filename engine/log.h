#pragma once
// The debug log. Lines go to standard error unless a test or the runner captures them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vemra {

class Debug {
public:
    static void Log(std::string_view line);

    // Every line logged since the last call (the runner's `log`, tests).
    static std::vector<std::string> TakeLines();
    static const std::vector<std::string>& Lines();
    static void Clear();
    // When false, lines are kept but not echoed to standard error.
    static void SetEcho(bool echo);

private:
    struct State;
    static State& state();
};

}  // namespace vemra

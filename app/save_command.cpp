/*
 * Converts between the save text and its JSON form on the command line. RunSaveCommand picks
 * Decode or Encode by the subcommand and an exact argument count, and returns their result as the
 * exit code. Converted data goes to standard output and messages to standard error, so piped
 * output holds only the data.
 */
#include "app/save_command.h"

#include <exception>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/save_codec.h"
#include "core/status_json.h"
#include "engine/json.h"

namespace vemra {

namespace {

constexpr char kUsage[] =
    "usage: vemra save decode TEXT|-\n       vemra save encode < record.json\n";

std::string ReadStdin() {
    return std::string(std::istreambuf_iterator<char>(std::cin), {});
}

std::string_view Trim(std::string_view s) {
    constexpr std::string_view ws = " \t\r\n";
    // Empty or all-blank text has nothing to keep and gives an empty view.
    auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

int Decode(std::string_view arg) {
    // Trim returns a view into this string, so the string must outlive the decode call.
    std::string input = arg == "-" ? ReadStdin() : std::string(arg);
    SaveDecodeResult r = DecodeSaveText(Trim(input));
    if (!r.status) {
        std::cerr << "DEC ERROR: " << r.error << "\n";
        return 1;
    }
    std::cout << StatusToJson(*r.status).dump(2) << "\n";
    return 0;
}

int Encode() {
    Json json;
    try {
        json = Json::parse(ReadStdin());
    } catch (const Json::parse_error& e) {
        std::cerr << "vemra save encode: invalid JSON: " << e.what() << "\n";
        return 2;
    }
    UserStatus status{UserStatus::NoDraw{}};
    if (std::string error = StatusFromJson(json, status); !error.empty()) {
        std::cerr << "vemra save encode: " << error << "\n";
        return 2;
    }
    try {
        std::cout << EncodeSaveText(status) << "\n";
    } catch (const std::exception& e) {
        std::cerr << "ENC ERROR: " << e.what() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace

int RunSaveCommand(int argc, char** argv) {
    // With argc 0, argv[0] is not read and the usage text follows.
    std::string_view sub = argc >= 1 ? argv[0] : "";
    if (sub == "decode" && argc == 2) return Decode(argv[1]);
    if (sub == "encode" && argc == 1) return Encode();
    std::cerr << kUsage;
    return 2;
}

}  // namespace vemra

/*
 * Cuts a band of pixel rows out of an SVG by rewriting its text, without drawing anything. The
 * root tag is split into attributes and written anew with its own size and viewBox, while the text
 * around it is copied as it stands. Input that cannot be followed yields an empty string.
 */
#include "engine/sprite_raster.h"

#include <cstdio>
#include <iomanip>
#include <sstream>
#include <vector>

namespace vemra {

namespace {

struct Attr {
    std::string_view name, value;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The attributes of one start tag's text (between the name and '>').
bool ParseAttrs(std::string_view s, std::vector<Attr>& out) {
    std::size_t i = 0;
    while (true) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        // A slash here belongs to a self-closing tag; SvgRows puts it back itself.
        if (i >= s.size() || s[i] == '/') return true;
        std::size_t n0 = i;
        while (i < s.size() && s[i] != '=' && !IsSpace(s[i])) ++i;
        std::string_view name = s.substr(n0, i - n0);
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (i >= s.size() || s[i] != '=') return false;
        ++i;
        while (i < s.size() && IsSpace(s[i])) ++i;
        if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return false;
        // The value ends at the same quote that opened it, so the other kind may stand inside.
        char q = s[i++];
        std::size_t v0 = i;
        while (i < s.size() && s[i] != q) ++i;
        if (i >= s.size()) return false;
        out.push_back({name, s.substr(v0, i - v0)});
        ++i;
    }
}

}  // namespace

std::string SvgRows(std::string_view svg, RasterSize size, int row0, int row1) {
    std::size_t open = svg.find("<svg");
    if (open == std::string_view::npos || size.w <= 0 || size.h <= 0 || row0 < 0 || row1 <= row0 ||
        row1 > size.h)
        return {};
    std::size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return {};
    std::string_view inner = svg.substr(open + 4, close - open - 4);
    std::vector<Attr> attrs;
    if (!ParseAttrs(inner, attrs)) return {};
    float vx = 0, vy = 0, vw = 0, vh = 0;
    bool have_box = false;
    // At least one space or comma must part the numbers, and a box without area counts as none.
    for (const Attr& a : attrs)
        if (a.name == "viewBox")
            have_box = std::sscanf(std::string(a.value).c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &vx, &vy, &vw, &vh) == 4 &&
                       vw > 0 && vh > 0;
    if (!have_box) return {};
    std::ostringstream tag;
    // Nine significant digits carry a float through text unchanged, so the strip's edges do not
    // shift.
    tag << std::setprecision(9) << "<svg";
    for (const Attr& a : attrs)
        if (a.name != "viewBox" && a.name != "width" && a.name != "height" && a.name != "preserveAspectRatio")
            tag << ' ' << a.name << "=\"" << a.value << '"';
    // With viewBox 0 0 100 200 and size.h 400, rows 100 to 200 give top 50 and rows 50.
    float top = vy + vh * static_cast<float>(row0) / static_cast<float>(size.h);
    float rows = vh * static_cast<float>(row1 - row0) / static_cast<float>(size.h);
    // Without "none" the strip would be fitted and centred whenever rounding makes its proportions
    // differ from the box's.
    tag << " width=\"" << size.w << "\" height=\"" << (row1 - row0) << "\" viewBox=\"" << vx << ' ' << top << ' '
        << vw << ' ' << rows << "\" preserveAspectRatio=\"none\"";
    bool self_closing = close > 0 && svg[close - 1] == '/';
    tag << (self_closing ? "/>" : ">");
    std::string out(svg.substr(0, open));
    out += tag.str();
    out += svg.substr(close + 1);
    return out;
}

}  // namespace vemra

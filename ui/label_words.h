#pragma once
// The words of placeholder pictures whose label is "@key": the text of that tag
// in the current language, looked up when the frame is drawn, so a language
// switch relabels every picture at once.
#include <string>
#include <string_view>

#include "engine/render_list.h"

namespace vemra {

// The text of key in the current language (system, item, character, then notice
// texts); the key itself when the document has none.
std::string LabelWords(std::string_view key);
LabelResolver GameLabelResolver();

}  // namespace vemra

#include "text/system_lang.h"

#include <string>

#include "core/user_profile.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace vemra {

namespace {

// A text node is addressed by its element name; the name is compared with name()
// rather than written as a path step, which is what lets it be a bound value.
constexpr const char* kSectionQueries[] = {
    "//data/menu/*[name() = $tag]/text[@lang = $lang]",
    "//data/item/*[name() = $tag]/text[@lang = $lang]",
    "//data/character/*[name() = $tag]/text[@lang = $lang]",
    "//data/notice/*[name() = $tag]/text[@lang = $lang]",
};
constexpr const char* kTipQuery = "//data/tips/tip[@id = $id]";

// All character data below node, in document order (what an XML DOM calls the
// inner text; comments and attributes are not part of it).
void AppendInnerText(pugi::xml_node node, std::string& text) {
    for (pugi::xml_node n : node.children()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
        else if (n.type() == pugi::node_element)
            AppendInnerText(n, text);
    }
}

std::string InnerText(pugi::xml_node node) {
    std::string text;
    AppendInnerText(node, text);
    return text;
}

}  // namespace

std::unique_ptr<SystemLang>& SystemLang::instance() {
    static std::unique_ptr<SystemLang> lang;
    return lang;
}

SystemLang& SystemLang::Instance() {
    auto& lang = instance();
    if (!lang) lang = std::make_unique<SystemLang>();
    return *lang;
}

void SystemLang::ResetInstance() { instance().reset(); }

SystemLang::SystemLang()
    : var_tag_(vars_.add("tag", pugi::xpath_type_string)),
      var_lang_(vars_.add("lang", pugi::xpath_type_string)),
      var_id_(vars_.add("id", pugi::xpath_type_string)) {
    for (int i = 0; i < 4; ++i) section_queries_[i] = pugi::xpath_query(kSectionQueries[i], &vars_);
    tip_query_ = pugi::xpath_query(kTipQuery, &vars_);
}

bool SystemLang::LoadText() {
    auto text = Resources::LoadText("text/system.xml");
    if (!text) {
        xmldoc_.reset();
        return false;
    }
    return LoadFromString(*text);
}

bool SystemLang::LoadFromString(std::string_view xml) {
    return Prepare(xmldoc_.load_buffer(xml.data(), xml.size()));
}

bool SystemLang::Prepare(pugi::xml_parse_result result) {
    if (result) return true;
    Debug::Log(std::string("SystemLang: text document not loaded: ") + result.description() +
               " at offset " + std::to_string(result.offset));
    xmldoc_.reset();
    return false;
}

std::optional<std::string> SystemLang::FindText(Section section, std::string_view tag,
                                                std::string_view lang) const {
    // Bound values are C strings: an embedded NUL would silently shorten the tag
    // and could match another text, so such a tag matches nothing.
    if (tag.find('\0') != std::string_view::npos || lang.find('\0') != std::string_view::npos)
        return std::nullopt;
    var_tag_->set(std::string(tag).c_str());
    var_lang_->set(std::string(lang).c_str());
    pugi::xpath_node hit = section_queries_[static_cast<int>(section)].evaluate_node(xmldoc_);
    if (!hit.node()) return std::nullopt;
    return InnerText(hit.node());
}

std::string SystemLang::GetSystemText(std::string_view tag, std::string_view lang) const {
    return FindText(Section::Menu, tag, lang).value_or("");
}

std::string SystemLang::GetItemText(std::string_view tag, std::string_view lang) const {
    return FindText(Section::Item, tag, lang).value_or("");
}

std::string SystemLang::GetCharacterText(std::string_view tag, std::string_view lang) const {
    return FindText(Section::Character, tag, lang).value_or("");
}

std::string SystemLang::GetNoticeText(std::string_view tag, std::string_view lang) const {
    return FindText(Section::Notice, tag, lang).value_or("");
}

std::optional<std::string> SystemLang::GetTipsImageID(int stage_id) const {
    var_id_->set(std::to_string(stage_id).c_str());
    pugi::xml_node tip = tip_query_.evaluate_node(xmldoc_).node();
    if (!tip) return std::nullopt;
    if (std::string_view(tip.attribute("cleared").value()) == "1" &&
        !UserProfile::Instance().isCleared())
        return std::nullopt;
    return InnerText(tip);
}

}  // namespace vemra

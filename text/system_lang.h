#pragma once
// The localized text store: every language-dependent text of the game, read from
// the XML document data/text/system.xml and looked up by section, tag and language.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace vemra {

class SystemLang {
public:
    // The four text sections of the document, in the order of its layout.
    enum class Section { Menu, Item, Character, Notice };

    // Created at first use; lives for the process.
    static SystemLang& Instance();
    // Drops the instance so the next Instance() starts from an empty document (tests).
    static void ResetInstance();

    SystemLang();
    SystemLang(const SystemLang&) = delete;
    SystemLang& operator=(const SystemLang&) = delete;

    // Loads the text resource "system" and parses it again. False when the file is
    // missing or not well-formed; the store is then empty and every lookup misses.
    bool LoadText();
    // Parses a document given as text (tests, tools). Same result as LoadText.
    bool LoadFromString(std::string_view xml);

    // The text of tag in lang ("en" or "ja"); an empty string when the document has
    // no such text. Tag and language are bound as XPath values, never spliced into
    // the query, so no argument can change what is searched.
    std::string GetSystemText(std::string_view tag, std::string_view lang) const;
    std::string GetItemText(std::string_view tag, std::string_view lang) const;
    std::string GetCharacterText(std::string_view tag, std::string_view lang) const;
    std::string GetNoticeText(std::string_view tag, std::string_view lang) const;

    // The same lookup, telling a missing text apart from an empty one.
    std::optional<std::string> FindText(Section section, std::string_view tag,
                                        std::string_view lang) const;

    // The hint picture of a stage, or nullopt when the stage has no hint or its hint
    // is kept for players who have reached an ending and this one has not.
    std::optional<std::string> GetTipsImageID(int stage_id) const;

    const pugi::xml_document& xmldoc() const { return xmldoc_; }

private:
    bool Prepare(pugi::xml_parse_result result);

    pugi::xml_document xmldoc_;
    // Queries are compiled once against these variables; a lookup only rebinds them.
    // Mutable because binding a value is not a change of the store.
    mutable pugi::xpath_variable_set vars_;
    pugi::xpath_variable* var_tag_;
    pugi::xpath_variable* var_lang_;
    pugi::xpath_variable* var_id_;
    pugi::xpath_query section_queries_[4];
    pugi::xpath_query tip_query_;

    static std::unique_ptr<SystemLang>& instance();
};

}  // namespace vemra

/*
 * Gives each tag a compile-time name and groups the tags into one array per document section,
 * beside the list of languages. A value has to equal the element name in the document exactly,
 * since SystemLang compares the two; a misspelt tag yields an empty text, not an error. The
 * section matters as well, because each getter searches only its own.
 */
#pragma once
// Tags of the texts the game looks up by name. Code that shows one of these texts
// uses the constant, so the document test can check that each exists in every language.
#include <array>
#include <string_view>

namespace vemra::text_tag {

// menu: system texts.
inline constexpr std::string_view DIALOG_ACQUIRE = "dialog_acquire";
inline constexpr std::string_view DIALOG_ITEMFULL = "dialog_itemfull";
inline constexpr std::string_view DIALOG_QUIT = "dialog_quit";
inline constexpr std::string_view DIALOG_RESCUE = "dialog_rescue";
inline constexpr std::string_view MENU_CONFIRM_RETURN = "menu_confirm_return";
inline constexpr std::string_view MENU_ENDLIST = "menu_endlist";
inline constexpr std::string_view MENU_LOAD = "menu_load";
inline constexpr std::string_view MENU_PRIVACY = "menu_privacy";
inline constexpr std::string_view MENU_RETURN = "menu_return";
inline constexpr std::string_view MENU_REVIEW = "menu_review";
inline constexpr std::string_view MENU_SAVE = "menu_save";
inline constexpr std::string_view MENU_SHARE = "menu_share";
inline constexpr std::string_view MENU_SOUND = "menu_sound";
// The sns texts belong to the menu section too, so GetSystemText finds them.
inline constexpr std::string_view SNS_BODY = "sns_body";
inline constexpr std::string_view SNS_SUBJECT = "sns_subject";
inline constexpr std::string_view MENU_LINK_FAILED = "menu_link_failed";
inline constexpr std::string_view MENU_SHARE_COPIED = "menu_share_copied";
inline constexpr std::string_view MENU_SHARE_FAILED = "menu_share_failed";
// Despite their prefix, the three NOTICE_ tags here are menu texts, listed in kMenuTags;
// GetNoticeText would look in the wrong section and return an empty string.
inline constexpr std::string_view NOTICE_SAVE_FAILED = "notice_save_failed";
inline constexpr std::string_view NOTICE_STORE_UNWRITABLE = "notice_store_unwritable";
inline constexpr std::string_view NOTICE_STORE_IN_USE = "notice_store_in_use";
inline constexpr std::string_view ENDLIST_EMPTY = "endlist_empty";
// A menu text as well, apart from the document's tips, which are found by stage id and not by tag.
inline constexpr std::string_view TIPS_RUB = "tips_rub";
inline constexpr std::string_view MENU_CAPTIONS = "menu_captions";
inline constexpr std::string_view MENU_CAPTIONS_OFF = "menu_captions_off";
inline constexpr std::string_view MENU_CAPTIONS_ON = "menu_captions_on";
inline constexpr std::string_view MENU_TEXT_SIZE = "menu_text_size";
// The text sizes' names, smallest first.
inline constexpr std::array<std::string_view, 3> kTextSizeNames = {
    "menu_text_size_0", "menu_text_size_1", "menu_text_size_2"};

// character: the doll that stands in for Kanamori.
inline constexpr std::string_view CHARNAME_K16 = "charname_k16";

// notice: notice and confirmation dialogs.
inline constexpr std::string_view NOTICE_DANGER_OUTSIDE = "notice_danger_outside";
inline constexpr std::string_view NOTICE_NOMORE_KANAMORI = "notice_nomore_kanamori";
inline constexpr std::string_view NOTICE_NOT_HUMAN = "notice_not_human";
inline constexpr std::string_view NOTICE_QUICK_LOAD = "notice_quick_load";
inline constexpr std::string_view NOTICE_RIDE_MINECART = "notice_ride_minecart";

// The array's size follows from the list, so a new tag needs no count to be changed. Nothing
// forces a new constant into the list, though: one left out still compiles, but code that walks
// this array will not see it. The text size names are entered one by one, so a fourth size has to
// be added here as well as in kTextSizeNames.
inline constexpr std::array kMenuTags = {
    DIALOG_ACQUIRE, DIALOG_ITEMFULL, DIALOG_QUIT, DIALOG_RESCUE, MENU_CONFIRM_RETURN,
    MENU_ENDLIST,   MENU_LOAD,       MENU_PRIVACY, MENU_RETURN,  MENU_REVIEW,
    MENU_SAVE,      MENU_SHARE,      MENU_SOUND,   SNS_BODY,     SNS_SUBJECT,
    MENU_LINK_FAILED, MENU_SHARE_COPIED, MENU_SHARE_FAILED, ENDLIST_EMPTY, TIPS_RUB,
    NOTICE_SAVE_FAILED, NOTICE_STORE_UNWRITABLE, NOTICE_STORE_IN_USE,
    MENU_CAPTIONS, MENU_CAPTIONS_OFF, MENU_CAPTIONS_ON, MENU_TEXT_SIZE,
    kTextSizeNames[0], kTextSizeNames[1], kTextSizeNames[2],
};
inline constexpr std::array kCharacterTags = {CHARNAME_K16};
// Only tags of the notice section, the ones to look up with GetNoticeText.
inline constexpr std::array kNoticeTags = {
    NOTICE_DANGER_OUTSIDE, NOTICE_NOMORE_KANAMORI, NOTICE_NOT_HUMAN,
    NOTICE_QUICK_LOAD,     NOTICE_RIDE_MINECART,
};
// Item tags are ItemName::item_tag.

// The languages of the document.
inline constexpr std::array<std::string_view, 2> kLanguages = {"en", "ja"};

}  // namespace vemra::text_tag

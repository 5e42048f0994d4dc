#pragma once

#include <string>

namespace brennix::gui::menu {

// Texts of the menu screens.
// A localised format with one argument. A translation whose placeholders do not fit one
// argument shows as it is, after one warning per text, so a slip never hides the text.
std::string formatText(const std::string& format, const std::string& argument);
// The same with two arguments.
std::string formatText(const std::string& format, const std::string& first, const std::string& second);

// A text from outside (a player's or a folder's name) for label mark-up: each "<" is written
// "\<", which the label shows as the character itself, so no name ever opens a tag.
std::string escapeMarkup(const std::string& text);

} // namespace brennix::gui::menu

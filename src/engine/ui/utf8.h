// UTF-8 text: decoding to code points and back, and the simple upper-case mapping of the Latin,
// Greek and Cyrillic letters that the widgets need.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The code points of a UTF-8 text; a malformed byte becomes U+FFFD.
std::u32string utf8_decode(std::string_view text);
/// The UTF-8 text of code points.
std::string utf8_encode(std::u32string_view text);
/// Appends one code point as UTF-8.
void utf8_append(std::string& out, char32_t cp);
/// The capital form of a letter, or the code point itself when it has none (one to one only).
char32_t to_upper(char32_t cp);
/// The text in capitals; letters whose capital form is longer ("ß" gives "SS") expand.
std::u32string to_upper(std::u32string_view text);
/// Whether upper-casing changes the code point (a lower-case letter with a capital form).
bool has_upper_form(char32_t cp);

}  // namespace engine

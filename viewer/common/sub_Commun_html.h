#pragma once

#include <string>

namespace sub_Commun {

// Rewrites one line of a page: the accented Latin-1 letters and a set of
// Latin-1 signs (cp1252 bytes) become HTML character references; markup,
// existing entities and every other character pass unchanged.
void Encode_Html(std::string &text);

} // namespace sub_Commun

namespace orva {

// A value from the data or the settings made safe to stand in a page: the
// four characters that HTML gives a meaning become references.
std::string escapeHtml(const std::string &text);

} // namespace orva

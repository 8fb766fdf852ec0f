#pragma once

#include <string>
#include <vector>

namespace tessello {

// The environment the tools start with, given ours: the same, unless a locale variable names a locale
// this system lacks (LANG=xx_YY.UTF-8 over ssh, say). Such variables are left out and the character
// type becomes C.UTF-8 where what is left gives no UTF-8 one, so that a tool can open "小 片.mp4" and
// its messages follow what is left. An empty list means ours, unchanged.
std::vector<std::string> ToolEnvironment(const char* const* parent);

}  // namespace tessello

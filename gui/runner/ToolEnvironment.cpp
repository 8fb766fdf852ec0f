#include "runner/ToolEnvironment.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace tessello {

namespace {

// The variables that choose a locale category (LANG aside).
bool IsLocaleCategoryVariable(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "LC_ALL",   "LC_CTYPE", "LC_NUMERIC", "LC_TIME",      "LC_COLLATE",     "LC_MONETARY",      "LC_MESSAGES",
      "LC_PAPER", "LC_NAME",  "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

bool LocaleExists(const std::string& name) {
  const locale_t locale = ::newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  ::freelocale(locale);
  return true;
}

bool HasUtf8CharacterType(const std::string& name) {
  if (name.empty()) return false;
  const locale_t locale = ::newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  const bool utf8 = std::string_view(::nl_langinfo_l(CODESET, locale)) == "UTF-8";
  ::freelocale(locale);
  return utf8;
}

}  // namespace

std::vector<std::string> ToolEnvironment(const char* const* parent) {
  std::vector<std::string> entries;
  bool missing = false;
  for (const char* const* entry = parent; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    const std::string value(equals == std::string_view::npos ? std::string_view() : text.substr(equals + 1));
    // A locale this system has not generated makes a tool's setlocale(LC_ALL, "") fail as a whole, and
    // the tool falls back to plain ASCII: such a variable is left out, so that its categories follow
    // the next variable in line.
    if ((name == "LANG" || IsLocaleCategoryVariable(name)) && !value.empty() && !LocaleExists(value)) {
      missing = true;
      continue;
    }
    entries.emplace_back(text);
  }
  if (!missing) return {};

  const auto find = [&entries](std::string_view name) {
    return std::find_if(entries.begin(), entries.end(), [name](const std::string& entry) {
      return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=';
    });
  };
  const auto valueOf = [&](std::string_view name) {
    const auto it = find(name);
    return it == entries.end() ? std::string() : it->substr(name.size() + 1);
  };
  std::string characterType = valueOf("LC_ALL");
  if (characterType.empty()) characterType = valueOf("LC_CTYPE");
  if (characterType.empty()) characterType = valueOf("LANG");
  // File names are UTF-8 here: the tools must read them as such.
  if (!HasUtf8CharacterType(characterType)) {
    if (const std::string all = valueOf("LC_ALL"); !all.empty()) {
      // LC_ALL would hide LC_CTYPE: its choice for the other categories goes to LANG instead.
      std::erase_if(entries, [](const std::string& entry) {
        return IsLocaleCategoryVariable(std::string_view(entry).substr(0, entry.find('='))) ||
               entry.compare(0, 5, "LANG=") == 0;
      });
      entries.push_back("LANG=" + all);
    }
    if (const auto ctype = find("LC_CTYPE"); ctype != entries.end()) entries.erase(ctype);
    entries.emplace_back("LC_CTYPE=C.UTF-8");
  }
  return entries;
}

}  // namespace tessello

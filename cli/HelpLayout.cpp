#include "cli/HelpLayout.h"

#include <algorithm>
#include <string_view>

namespace {

// Where an option's description starts: the name column's width and two spaces.
constexpr size_t kNameColumn = 29;
constexpr size_t kDescriptionColumn = kNameColumn + 2;

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  for (size_t at = 0;;) {
    const size_t end = text.find(separator, at);
    parts.emplace_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) return parts;
    at = end + separator.size();
  }
}

}  // namespace

std::string HelpLayout::make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const {
  // A group is one heading wherever its options are declared: on the app, or in an option group
  // (a nameless subcommand) of that name.
  std::vector<std::pair<std::string, std::vector<const CLI::Option*>>> groups;
  auto add = [&groups](const std::string& group, const CLI::Option* option) {
    if (group.empty()) return;
    auto named = std::find_if(groups.begin(), groups.end(),
                              [&group](const auto& g) { return g.first == group; });
    if (named == groups.end()) named = groups.insert(groups.end(), {group, {}});
    named->second.push_back(option);
  };
  for (const CLI::Option* option : app->get_options()) {
    if (option->nonpositional()) add(option->get_group(), option);
  }
  for (const CLI::App* sub :
       app->get_subcommands([](const CLI::App* s) { return s->get_name().empty(); })) {
    for (const CLI::Option* option : sub->get_options()) {
      if (option->nonpositional() && !option->get_group().empty()) add(sub->get_group(), option);
    }
  }
  std::string text = make_usage(app, name) + make_description(app);
  for (const auto& [group, options] : groups) text += make_group(group, false, options);
  return text + make_footer(app);
}

std::string HelpLayout::make_usage(const CLI::App* app, std::string) const {
  std::string usage = "Usage: " + app->get_name() + " [OPTIONS]";
  for (const CLI::Option* positional :
       app->get_options([](const CLI::Option* option) { return option->get_positional(); })) {
    usage += " " + positional->get_name(true);
  }
  return usage + "\n\n";
}

std::string HelpLayout::make_description(const CLI::App* app) const {
  return app->get_description() + "\n\n";
}

std::string HelpLayout::make_footer(const CLI::App* app) const { return app->get_footer(); }

std::string HelpLayout::make_group(std::string group, bool,
                                   std::vector<const CLI::Option*> options) const {
  std::string text = group + ":\n";
  for (const CLI::Option* option : options) text += make_option(option, false);
  return text;
}

std::string HelpLayout::make_option(const CLI::Option* option, bool) const {
  std::string names;
  for (const std::string& name : option->get_lnames())
    names += (names.empty() ? "--" : ", --") + name;
  for (const std::string& name : option->get_snames())
    names += (names.empty() ? "-" : ", -") + name;
  const std::string lead = "  " + names + " ";
  const std::vector<std::string> values = option->get_option_text().empty()
                                              ? std::vector<std::string>{}
                                              : Split(option->get_option_text(), "\n");
  const std::vector<std::string> paragraphs = Split(option->get_description(), "\n\n");
  std::string text;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    std::string left = i == 0 ? "  " + names : std::string(lead.size(), ' ');
    if (i < values.size()) left += (i == 0 ? " " : "") + values[i];
    if (left.size() < kNameColumn) left.resize(kNameColumn, ' ');
    const std::vector<std::string> lines = Split(paragraphs[i], "\n");
    text += left + "  " + lines[0] + "\n";
    for (size_t j = 1; j < lines.size(); ++j) {
      text += std::string(kDescriptionColumn, ' ') + lines[j] + "\n";
    }
  }
  return text;
}

#pragma once
// How trailcast-cli's --help lays out its options, from each option's own declaration: its group,
// the text of its value (option_text) and its description.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

// The usage first, then the description; the groups one after the other without a blank line,
// each "NAME:" and its options; the footer as written. An option's line is its long names, then
// its short ones ("--version, -V"), and the text of its value; its description starts at the
// 32nd column, each line of it below the one before. A value with more than one form gives one
// line of option_text to each ("map|standard\nfull|LIST"), and its description one paragraph,
// split by a blank line, to each. Options of the group "" are left out; those of an option
// group stand under its name.
class HelpLayout : public CLI::Formatter {
 public:
  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override;
  std::string make_usage(const CLI::App* app, std::string name) const override;
  std::string make_description(const CLI::App* app) const override;
  std::string make_footer(const CLI::App* app) const override;
  std::string make_group(std::string group, bool isPositional,
                         std::vector<const CLI::Option*> options) const override;
  std::string make_option(const CLI::Option* option, bool isPositional) const override;
};

#include "gpsdserver/GpsdRequests.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace {

std::string Unrecognized(std::string_view rest) {
  return ErrorText("Unrecognized request '" + std::string(rest) + "'");
}

// Where the JSON object that begins `text` ends (just past its '}'), braces in strings passed
// over; none when the line ends first.
std::optional<std::size_t> ObjectEnd(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) return i + 1;
    }
  }
  return std::nullopt;
}

// gpsd's words for an argument that is no JSON object of attributes.
std::string InvalidArgument(std::string_view command, std::string_view text) {
  const bool object = !text.empty() && text.front() == '{';
  return ErrorText(std::string("Invalid ") + std::string(command) + ": " +
                   (object ? "non-whitespace when expecting attribute start"
                           : "non-whitespace when expecting object start"));
}

void TakeBool(const nlohmann::json& object, const char* name, bool& value) {
  const auto it = object.find(name);
  if (it != object.end() && it->is_boolean()) value = it->get<bool>();
}

}  // namespace

void GpsdRequests::Answer(std::string_view line, const GpsdState& state,
                          std::vector<std::string>& answers) {
  // A line that is no request is passed over, as gpsd does.
  std::size_t at = 0;
  if (line.empty() || line.front() != '?') return;
  while (at < line.size()) {
    // Between commands: their ';' and the line's end.
    while (at < line.size() && (line[at] == ';' || line[at] == '\r' || line[at] == '\n' ||
                                line[at] == ' ' || line[at] == '\t'))
      ++at;
    if (at >= line.size()) return;
    const std::string_view rest = line.substr(at);
    const auto starts = [&rest](std::string_view word) { return rest.starts_with(word); };
    if (starts("?VERSION;")) {
      answers.push_back(state.version);
      at += 9;
    } else if (starts("?DEVICES;")) {
      answers.push_back(DevicesText(state.device));
      at += 9;
    } else if (starts("?WATCH;")) {
      answers.push_back(DevicesText(state.device));
      answers.push_back(WatchText(policy_));
      at += 7;
    } else if (starts("?WATCH=")) {
      const std::string_view argument = rest.substr(7);
      const std::optional<std::size_t> end = ObjectEnd(argument);
      const nlohmann::json object =
          end ? nlohmann::json::parse(argument.substr(0, *end), nullptr, false)
              : nlohmann::json(nlohmann::json::value_t::discarded);
      if (!object.is_object() || object.empty()) {
        // gpsd answers what it could not read, then the watch it turned on anyway; the rest of
        // the line is not read.
        answers.push_back(InvalidArgument("WATCH", argument));
        policy_.enable = true;
        answers.push_back(DevicesText(state.device));
        answers.push_back(WatchText(policy_));
        return;
      }
      Watch(argument.substr(0, *end), state, answers);
      at += 7 + *end;
    } else if (starts("?POLL;")) {
      const bool active = policy_.enable;
      answers.push_back(PollText(state.now, active ? 1 : 0, active ? state.latestTpv : "",
                                 active ? state.latestSky : ""));
      at += 6;
    } else if (starts("?DEVICE;")) {
      answers.push_back(DeviceText(state.device));
      at += 8;
    } else if (starts("?DEVICE=")) {
      const std::string_view argument = rest.substr(8);
      const std::optional<std::size_t> end = ObjectEnd(argument);
      const nlohmann::json object =
          end ? nlohmann::json::parse(argument.substr(0, *end), nullptr, false)
              : nlohmann::json(nlohmann::json::value_t::discarded);
      if (!object.is_object()) {
        answers.push_back(InvalidArgument("DEVICE", argument));
        return;
      }
      const auto path = object.find("path");
      if (path != object.end() && path->is_string() &&
          path->get<std::string>() != state.device.path) {
        answers.push_back(ErrorText("Can't open " + path->get<std::string>() + "."));
      } else {
        // A replay has no line speed nor mode to set: the device as it is.
        answers.push_back(DeviceText(state.device));
      }
      at += 8 + *end;
    } else {
      answers.push_back(Unrecognized(rest));
      return;
    }
  }
}

void GpsdRequests::Watch(std::string_view text, const GpsdState& state,
                         std::vector<std::string>& answers) {
  const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
  WatchPolicy changed = policy_;
  changed.enable = true;
  TakeBool(object, "enable", changed.enable);
  TakeBool(object, "json", changed.json);
  TakeBool(object, "nmea", changed.nmea);
  TakeBool(object, "scaled", changed.scaled);
  TakeBool(object, "timing", changed.timing);
  TakeBool(object, "split24", changed.split24);
  TakeBool(object, "pps", changed.pps);
  const auto raw = object.find("raw");
  if (raw != object.end() && raw->is_number_integer()) changed.raw = raw->get<int>();
  const auto device = object.find("device");
  if (device != object.end() && device->is_string()) {
    const std::string path = device->get<std::string>();
    if (path != state.device.path) {
      answers.push_back(ErrorText("No such device as " + path));
      return;
    }
    changed.device = path;
  }
  policy_ = changed;
  answers.push_back(DevicesText(state.device));
  answers.push_back(WatchText(policy_));
}

void RequestLines::Take(std::string_view bytes, const std::function<void(std::string_view)>& line) {
  while (!bytes.empty()) {
    const std::size_t newline = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, newline);
    if (!discarding_) {
      const std::size_t room = kRequestLineKept - pending_.size();
      pending_.append(piece.substr(0, room));
      if (piece.size() > room) discarding_ = true;
    }
    if (newline == std::string_view::npos) {
      if (discarding_ && !pending_.empty()) {
        // Cut at the bound: answered now, the rest of the line thrown away as it comes.
        pending_ += '\n';
        line(pending_);
        pending_.clear();
      }
      return;
    }
    if (!discarding_ || !pending_.empty()) {
      pending_ += '\n';
      line(pending_);
    }
    pending_.clear();
    discarding_ = false;
    bytes.remove_prefix(newline + 1);
  }
}

#include "ui/WindowTraffic.h"

#include "track/DayNumber.h"
#include "traffic/TargetSource.h"

namespace {

// The file's name without its folder and its extension.
std::string VesselNameOf(const std::string& file) {
  const size_t slash = file.find_last_of("/\\:");
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return InAisAlphabet(name);
}

}  // namespace

TrafficChoice WindowTrafficChoice(const std::vector<std::string>& files) {
  TrafficChoice choice;
  choice.time = AisTime::Start;
  uint32_t mmsi = kFirstDefaultMmsi;
  for (const std::string& file : files) {
    TargetChoice target;
    target.file = file;
    target.mmsi = mmsi++;
    target.name = VesselNameOf(file);
    choice.targets.push_back(std::move(target));
  }
  return choice;
}

std::unique_ptr<Traffic> CheckedWindowTraffic(const std::vector<std::string>& files,
                                              LocalClock& clock, const TimeZoneRule* zone,
                                              std::function<bool()> stopRequested) {
  if (files.empty()) return nullptr;
  const DayNumberTime start = DayNumber(SystemUtcClock().Now());
  auto traffic = std::make_unique<Traffic>(
      WindowTrafficChoice(files),
      [&clock, start, stopRequested](const TargetChoice& target) {
        return OpenTargetPoints(target, clock, start, stopRequested);
      },
      zone);
  traffic->Check();
  return traffic;
}

#include "ui/WindowTraffic.h"

#include "track/DayNumber.h"
#include "traffic/TargetSource.h"

TrafficChoice WindowTrafficChoice(const std::vector<std::string>& files) {
  TrafficChoice choice;
  choice.time = AisTime::Start;
  uint32_t mmsi = kFirstDefaultMmsi;
  for (const std::string& file : files) {
    TargetChoice target;
    target.file = file;
    target.mmsi = mmsi++;
    target.name = InAisAlphabet(DefaultVesselName(file));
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

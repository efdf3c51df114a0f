#pragma once
// The other vessels a host asks for: each a track file of its own, with what its transponder
// says of it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ais/ReportSchedule.h"

// Where the vessels' own times sit against the replayed track's.
enum class AisTime {
  Start,     // every vessel's first point at the replay's first: tracks of different days meet
  Recorded,  // as recorded, by their UTC times: tracks recorded together
};

// The MMSIs given to vessels whose own is not named: 200000001 on. MID 200 comes before the first
// one the ITU allocates (201), so no real ship holds them.
inline constexpr uint32_t kFirstDefaultMmsi = 200000001;
// AIS's ship type "other type, no additional information".
inline constexpr int kShipTypeOther = 90;
// The characters of a name or destination in AIS's six-bit text.
inline constexpr int kAisNameCharacters = 20;

struct TargetChoice {
  std::string file;
  int track = 0;  // GPX, KML: only this track (from 1); 0: all of them
  uint32_t mmsi = 0;
  std::string name;    // in AIS's alphabet, at most kAisNameCharacters
  bool named = false;  // the name was given: the track's own name does not replace it
  AisClass aisClass = AisClass::A;
  int shipType = kShipTypeOther;
  // Drive a track without times at this speed (knots) from the replay's start.
  std::optional<double> groundSpeedKnots;
  // The share of its reports (0 to 1) lost on the way, as a distant or shadowed vessel's are;
  // own ship's faults never touch the vessels.
  double dropout = 0;
};

struct TrafficChoice {
  std::vector<TargetChoice> targets;
  AisTime time = AisTime::Start;
  // Own ship's transponder, sent as !AIVDO; none: not sent.
  std::optional<uint32_t> ownMmsi;
  // The seed of the vessels' lost reports (the run's --seed): a run repeats exactly.
  uint64_t seed = 1;
};

// The name a vessel is given when none is named: its file's name without folder and extension.
std::string DefaultVesselName(const std::string& file);

// `text` as AIS's six-bit text carries it: lower case as capitals, any character outside its
// alphabet ("@A-Z[\]^_ !"#$%&'()*+,-./0-9:;<=>?") as '?', cut to `characters`.
std::string InAisAlphabet(const std::string& text, int characters = kAisNameCharacters);

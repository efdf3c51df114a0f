#pragma once
// The AIS messages a transponder sends for its vessel, each a plain struct of the values in
// their own units and one function giving its bit string (ITU-R M.1371-5's layouts). A value
// that is not known is std::nullopt and goes out as the field's "not available"; a value beyond
// a field's range goes out as the field's limit.
#include <cstdint>
#include <optional>
#include <string>

#include "ais/SixBit.h"

// Navigational status of a class A report (the values the schedule uses; the field takes 0-15).
enum class NavigationStatus : uint8_t {
  UnderWayUsingEngine = 0,
  AtAnchor = 1,
  Moored = 5,
  NotDefined = 15
};

// The 19 bits of a SOTDMA communication state that a transponder in its steady reporting would
// send: synchronised to UTC directly, a slot time-out counting down 7 to 0 over its reports, and
// the sub-message the time-out calls for (stations received, the slot number, the UTC hour and
// minute, the slot offset). `reportNumber`: how many reports the transponder has sent before;
// `slot`: its slot in the frame (0-2249); `stations`: the stations it hears.
uint32_t SotdmaState(uint64_t reportNumber, int utcHour, int utcMinute, int slot, int stations);
// A class B carrier-sense unit's fixed communication state: the selector bit for ITDMA and the
// value the standard gives for CS units (1100000000000000110).
inline constexpr uint32_t kClassBCsRadioStatus = 1u << 19 | 0b1100000000000000110u;

// Message 1: a class A position report.
struct PositionReportA {
  uint8_t repeat = 0;
  uint32_t mmsi = 0;
  NavigationStatus status = NavigationStatus::UnderWayUsingEngine;
  std::optional<double> rateOfTurn;  // degrees per minute, right positive
  std::optional<double> speed;       // knots over ground
  bool accurate = false;             // better than 10 m (DGNSS)
  std::optional<double> longitude;   // degrees, east positive
  std::optional<double> latitude;    // degrees, north positive
  std::optional<double> course;      // degrees over ground, true
  std::optional<int> heading;        // degrees, true
  std::optional<int> second;         // the UTC second of the position
  uint8_t manoeuvre = 0;             // 0 not available, 1 none, 2 special
  bool raim = false;
  uint32_t radioStatus = 0;  // SotdmaState
};
AisBits BitsOf(const PositionReportA& report);

// Message 5: a class A vessel's static and voyage data, 424 bits (two sentences).
struct StaticVoyageData {
  uint8_t repeat = 0;
  uint32_t mmsi = 0;
  uint8_t aisVersion = 2;                                   // M.1371-5
  uint32_t imo = 0;                                         // 0: none
  std::string callSign;                                     // 7 characters
  std::string name;                                         // 20 characters
  uint8_t shipType = 0;                                     // 0 not available ... 90 other
  int toBow = 0, toStern = 0, toPort = 0, toStarboard = 0;  // metres from the antenna; 0 unknown
  uint8_t epfd = 1;                                         // position fixing device: 1 GPS
  std::optional<int> etaMonth, etaDay, etaHour, etaMinute;  // UTC
  double draught = 0;                                       // metres; 0 unknown
  std::string destination;                                  // 20 characters
  bool dteReady = true;                                     // a data terminal is there
};
AisBits BitsOf(const StaticVoyageData& data);

// Message 18: a class B position report.
struct PositionReportB {
  uint8_t repeat = 0;
  uint32_t mmsi = 0;
  std::optional<double> speed;
  bool accurate = false;
  std::optional<double> longitude;
  std::optional<double> latitude;
  std::optional<double> course;
  std::optional<int> heading;
  std::optional<int> second;
  bool carrierSense = true;  // a CS unit, not a SOTDMA one
  bool display = false;      // the unit has a display of messages
  bool dsc = true;           // a VHF radio with DSC beside it
  bool wholeBand = true;     // can use every channel of the marine band
  bool message22 = true;     // takes channel assignments by message 22
  bool assigned = false;     // in assigned mode
  bool raim = false;
  uint32_t radioStatus = kClassBCsRadioStatus;  // 20 bits: the selector and the state
};
AisBits BitsOf(const PositionReportB& report);

// Message 24 part A: a class B vessel's name.
struct StaticDataA {
  uint8_t repeat = 0;
  uint32_t mmsi = 0;
  std::string name;  // 20 characters
};
AisBits BitsOf(const StaticDataA& data);

// Message 24 part B: type, vendor, call sign and dimensions, or for an auxiliary craft (an MMSI
// 98XXXYYYY) its mother ship's MMSI in the dimensions' place.
struct StaticDataB {
  uint8_t repeat = 0;
  uint32_t mmsi = 0;
  uint8_t shipType = 0;
  std::string vendorId;   // 3 characters
  uint8_t unitModel = 0;  // 4 bits
  uint32_t serial = 0;    // 20 bits
  std::string callSign;   // 7 characters
  int toBow = 0, toStern = 0, toPort = 0, toStarboard = 0;
  std::optional<uint32_t> mothership;  // sent instead of the dimensions when given
};
AisBits BitsOf(const StaticDataB& data);

// The encoded fields, for the messages' writers and the tests of their edges.
int RateOfTurnField(std::optional<double> degreesPerMinute);  // -128 n/a, -126..126
unsigned SpeedField(std::optional<double> knots);             // 0.1 kn; 1022 for 102.2 or more
int32_t LongitudeField(std::optional<double> degrees);        // 1/10000 min; 181 deg n/a
int32_t LatitudeField(std::optional<double> degrees);         // 1/10000 min; 91 deg n/a
unsigned CourseField(std::optional<double> degrees);          // 0.1 deg below 3600; 3600 n/a
unsigned HeadingField(std::optional<int> degrees);            // 0-359; 511 n/a
unsigned SecondField(std::optional<int> second);              // 0-59; 60 n/a

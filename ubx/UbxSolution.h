#pragma once
// One epoch's navigation solution in the units and resolutions of u-blox's NAV messages, worked
// out once from the fix and its sky for every message that carries part of it.
//
// What the fix does not hold is derived so: the accuracy estimates are a user range error of
// kUserRangeErrorMetres times the matching dilution (hAcc by HDOP, vAcc by VDOP, pAcc by PDOP,
// tAcc by TDOP over the speed of light), the speed's of kRangeRateErrorMps times PDOP, the
// heading's the angle that speed error makes with the ground speed (180 degrees standing
// still). The noise option scales its spread by the same dilutions
// (assembly/SkyErrorScale) but from a spread the user gives, with no range error of its own: this
// one is a receiver's usual. GDOP, TDOP, NDOP and EDOP come from the geometry of the satellites
// used, the same matrix whose PDOP, HDOP and VDOP the sky gives. The climb is 0: a fix tells none.
// The height above the ellipsoid is the altitude (above mean sea level) plus GeoidSeparationMetres.
//
// The fix type is 3 (3D) with four satellites or more used, 2 with three or without an altitude,
// as GSA's mode; a lost fix, or one with fewer satellites, is 0 (no fix) with gnssFixOK clear, no
// satellite used, the last position known and every accuracy at its worst.
#include <cstdint>

#include "nmea/ReceiverFix.h"
#include "sky/Sky.h"
#include "ubx/GpsTime.h"

inline constexpr double kUserRangeErrorMetres = 3.0;
inline constexpr double kRangeRateErrorMps = 0.1;
inline constexpr uint32_t kWorstAccuracy = 0xFFFFFFFF;  // what a receiver without a fix reports

// Dilutions of precision in hundredths, 9999 (99.99) when unknown, as GSA caps them.
struct UbxDops {
  uint16_t g = 9999, p = 9999, t = 9999, v = 9999, h = 9999, n = 9999, e = 9999;
};

struct UbxSolution {
  GpsTime gps;
  UtcTime utc;
  int fixType = 0;  // 0 no fix, 2 2D, 3 3D
  bool fixOk = false;
  bool tracking = false;  // the receiver tracks the satellites in view (it has its fix)
  int usedCount = 0;
  int32_t longitude = 0, latitude = 0;   // 1e-7 degrees
  int32_t heightMm = 0, seaLevelMm = 0;  // above the ellipsoid, above mean sea level
  uint32_t hAccMm = kWorstAccuracy, vAccMm = kWorstAccuracy, pAccMm = kWorstAccuracy;
  uint32_t tAccNs = kWorstAccuracy, sAccMmps = kWorstAccuracy, headAccE5 = kWorstAccuracy;
  int32_t velN = 0, velE = 0, velD = 0, groundSpeed = 0;  // mm/s
  uint32_t speed3d = 0;                                   // mm/s
  int32_t headingE5 = 0;                                  // 1e-5 degrees, 0 to 35 999 999
  UbxDops dops;
  double ecef[3] = {0, 0, 0};          // metres, Earth-fixed
  double ecefVelocity[3] = {0, 0, 0};  // m/s
  const Sky* sky = nullptr;            // the satellites in view, with their angles
  uint32_t ttffMs = 0, msss = 0;       // NAV-STATUS: time to first fix, since start
};

// `sky` must hold the satellites' angles (SkyDetail::Angles) and outlive the solution.
UbxSolution SolutionOf(const ReceiverFix& fix, const Sky& sky);

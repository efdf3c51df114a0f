#pragma once
// The sky a GPS receiver would see: the nominal constellation (24 satellites in six planes of four,
// GPS's orbit), where each satellite stands from a place at a moment, which ones a receiver would
// use, and the dilution of precision their geometry gives.
#include <array>

#include "track/TrackPoint.h"

inline constexpr double kDefaultMaskDegrees = 5;
inline constexpr int kConstellationSize = 24;
inline constexpr int kMaxUsedSatellites = 12;

struct SatelliteInView {
  int prn = 0;           // 1 to 24
  double elevation = 0;  // degrees above the horizon, at or above the mask
  double azimuth = 0;    // degrees from true north, clockwise, 0 up to but not including 360
  int snr = 0;           // signal to noise, dB-Hz: 20 + 30 sin(elevation), rounded
  bool used = false;     // among the (at most 12) highest, used for the fix
};

struct Sky {
  // The satellites at or above the mask, highest first; the first inViewCount are valid.
  std::array<SatelliteInView, kConstellationSize> inView{};
  int inViewCount = 0;
  int usedCount = 0;
  // From the used satellites' geometry; known only with four or more of them.
  bool dopKnown = false;
  double pdop = 0, hdop = 0, vdop = 0;
};

// What of the sky a caller reads. GGA and GSA want only which satellites are used and their
// dilution; GSV wants each one's angles and signal as well, which cost half the work.
enum class SkyDetail {
  Angles,    // everything
  UsedOnly,  // the satellites' PRNs, used flags and counts and the dilution, exactly as with
             // Angles; every elevation, azimuth and SNR left 0
};

// The sky at a place (degrees, metres above the WGS-84 ellipsoid) at a moment (a UTC day number),
// with satellites below `maskDegrees` left out.
Sky SkyAt(double latitude, double longitude, double altitudeMetres, DayNumberTime utc,
          double maskDegrees = kDefaultMaskDegrees, SkyDetail detail = SkyDetail::Angles);

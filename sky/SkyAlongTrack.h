#pragma once
// The sky fix after fix along a track, at a fraction of SkyAt's cost, with every value a sentence
// prints exactly SkyAt's: the satellites in view and their order, which are used, each one's
// elevation, azimuth and signal as whole numbers, and the dilutions in hundredths.
//
// A track's fixes come close together in time and place, and the trigonometry of a moment and a
// place is most of SkyAt's work. Here the sines and cosines of the constellation's two turns and
// of the place's latitude and longitude are carried from those of a reference by the small
// difference (the angle-addition formulas, the small angle's sine and cosine by their series);
// the reference is worked out anew once the difference grows beyond what the series is exact
// for. The rest is SkyAt's own arithmetic on those sines, for several satellites at once, and only
// for those that can be above the mask: a bound on how fast a satellite's elevation's sine
// changes with the time and the place leaves out those well below it at the last full count
// until the bound could bring them up (kWatchBand). The satellites' elevations and azimuths
// likewise come from those of a fix before by the small angle between.
//
// What that leaves different from SkyAt is bounded (kLineError). A fix whose every printed value
// stands further than kSafety times the bound from its rounding edge (a whole number's half, the
// mask, the neighbour it is sorted against, the singular geometry's threshold) prints what SkyAt
// would; any fix with a value nearer is SkyAt's itself. The unrounded values
// (elevations, azimuths, dilutions) may differ from SkyAt's in their last digits: a caller that
// reads them unrounded takes SkyAt.
#include <cstdint>

#include "sky/Sky.h"

class SkyAlongTrack {
 public:
  // How many times the bound a value must stand from its edge.
  static constexpr double kSafety = 100;

  // The sky as SkyAt(latitude, longitude, altitudeMetres, utc, maskDegrees, detail) prints.
  Sky At(double latitude, double longitude, double altitudeMetres, DayNumberTime utc,
         double maskDegrees, SkyDetail detail);

  // The bound on how far a unit line of sight from here is from SkyAt's, in each component. The
  // constellation's angles and the place's are SkyAt's own; their sines and cosines are within an
  // ulp of the exact ones at the reference (the library's) and three more after the angle's
  // addition and the series: some 1e-15 each. The positions built from them by a handful of
  // products and sums (as SkyAt builds its own) are out by the orbit's radius times a few of
  // those, and a unit line of sight by at most twice that over the range (over 19,000 km below
  // the highest altitude taken here): 3 times the sines' errors and the rounding of the
  // components' own few operations, each of an ulp.
  static constexpr double kLineError = 3e-14;

  // The fixes asked for, and of them those SkyAt gave.
  int64_t Fixes() const { return fixes_; }
  int64_t ExactFixes() const { return exactFixes_; }

 private:
  // The sines and cosines at the references, exact as SkyAt has them.
  struct Turns {
    bool known = false;
    double travelled = 0, turned = 0;  // radians, as ConstellationTurnsAt gives them
    double travelledCos = 0, travelledSin = 0, turnedCos = 0, turnedSin = 0;
  };
  struct Place {
    bool known = false;
    double phi = 0, lambda = 0;  // radians
    double sinPhi = 0, cosPhi = 0, sinLambda = 0, cosLambda = 0;
  };
  // The satellites that may be above the mask since the last fix that placed them all: where and
  // when that was, and how far below the mask the others stood.
  struct Watch {
    bool known = false;
    double seconds = 0, phi = 0, lambda = 0, altitudeMetres = 0, mask = 0;
    int count = 0;
    int satellites[kConstellationSize];  // indices, PRN - 1
  };
  // A satellite's angles as SkyAt has them at a fix, for those of the next fixes by the small
  // difference (the arc sine of the small angle's sine by its series); by the index, PRN - 1.
  struct Angles {
    bool known[kConstellationSize] = {};
    double elevation[kConstellationSize], upSine[kConstellationSize],
        horizontal[kConstellationSize];  // radians, its sine and cosine
    double azimuth[kConstellationSize], azimuthSine[kConstellationSize],
        azimuthCosine[kConstellationSize];  // radians from north
  };
  // The approximate sky, or false where a printed value is too near its edge.
  bool Near(double latitude, double longitude, double altitudeMetres, double seconds,
            double maskDegrees, bool angles, Sky& sky);

  // The elevation, azimuth (degrees) and signal of the `count` satellites in view, in `sky`'s
  // order (`order` of the placed ones, `placing` their indices, their lines' components), or false
  // where a value is too near its edge.
  bool AnglesOf(const int* order, int count, const int* placing, const double* east,
                const double* north, const double* up, double maskDegrees, double margin, Sky& sky);

  Turns turns_;
  Place place_;
  Watch watch_;
  Angles angles_;
  bool maskKnown_ = false;
  double mask_ = 0, maskSine_ = 0;
  int64_t fixes_ = 0, exactFixes_ = 0;
};

#pragma once
// The nominal constellation: 24 satellites on circular orbits of GPS's radius, six planes of four
// (a Walker 24/6/1 pattern) inclined 55 degrees, the planes' ascending nodes 60 degrees apart.
//
// The reference epoch is 2000-01-01 12:00:00 UTC. At it the inertial frame coincides with the
// Earth-fixed one (its x axis points at the Greenwich meridian); plane k (0 to 5) has its
// ascending node at 60 k degrees, and its slot j (0 to 3) the argument of latitude 90 j + 15 k
// degrees. The satellite of plane k, slot j has the PRN 4 k + j + 1. The Earth turns at its
// nominal rate and the satellites at their orbit's mean motion; time is UTC throughout.
#include <array>

#include "sky/Vector3.h"
#include "track/TrackPoint.h"

inline constexpr int kOrbitalPlanes = 6;
inline constexpr int kSlotsPerPlane = 4;

inline constexpr double kOrbitRadiusMetres = 26559.7e3;
inline constexpr double kEarthGravityParameter = 398600.4418e9;  // m^3/s^2
inline constexpr double kEarthRotationRate = 7.2921151467e-5;    // rad/s
inline constexpr double kInclinationDegrees = 55;

// The reference epoch as a UTC day number.
inline constexpr DayNumberTime kConstellationEpoch = 36526.5;

// The satellites' Earth-fixed positions (metres) at `secondsSinceEpoch`, indexed by PRN - 1.
using ConstellationPositions = std::array<Vector3, kOrbitalPlanes * kSlotsPerPlane>;
void ConstellationAt(double secondsSinceEpoch, ConstellationPositions& positions);

// The two angles the whole constellation turns by at `secondsSinceEpoch` (radians, 0 up to 2 pi):
// how far every satellite has gone along its orbit, and how far the Earth has turned.
struct ConstellationTurns {
  double travelled, turned;
};
ConstellationTurns ConstellationTurnsAt(double secondsSinceEpoch);

// Each plane's line of nodes in the Earth-fixed frame and its slot 0's argument of latitude, as
// unit rotations, from the cosines and sines of those two angles: ConstellationAt's first step,
// for a caller that has the sines already. Slot j's argument of latitude is j quarter turns on;
// its position is the orbit's radius times (uCos nodeCos - uSin iCos nodeSin, uCos nodeSin +
// uSin iCos nodeCos, uSin iSin), i the inclination.
struct PlaneTurns {
  double nodeCos[kOrbitalPlanes], nodeSin[kOrbitalPlanes];
  double slotCos[kOrbitalPlanes], slotSin[kOrbitalPlanes];
  double inclinationCos, inclinationSin;
};
void PlanesOfTurns(double travelledCos, double travelledSin, double turnedCos, double turnedSin,
                   PlaneTurns& planes);

#include "sky/Constellation.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;
constexpr double kTwoPi = 2 * std::numbers::pi;

// The parts of every orbit that never change: each plane's node and first slot at the epoch as
// unit rotations, the inclination's sine and cosine, the mean motion.
struct Orbits {
  double nodeCos[kOrbitalPlanes], nodeSin[kOrbitalPlanes];
  double slotCos[kOrbitalPlanes], slotSin[kOrbitalPlanes];
  double inclinationCos, inclinationSin;
  double meanMotion;  // rad/s

  Orbits() {
    for (int k = 0; k < kOrbitalPlanes; ++k) {
      const double node = 60.0 * k * kRadiansPerDegree, slot = 15.0 * k * kRadiansPerDegree;
      nodeCos[k] = std::cos(node);
      nodeSin[k] = std::sin(node);
      slotCos[k] = std::cos(slot);
      slotSin[k] = std::sin(slot);
    }
    inclinationCos = std::cos(kInclinationDegrees * kRadiansPerDegree);
    inclinationSin = std::sin(kInclinationDegrees * kRadiansPerDegree);
    meanMotion = std::sqrt(kEarthGravityParameter /
                           (kOrbitRadiusMetres * kOrbitRadiusMetres * kOrbitRadiusMetres));
  }
};

// Made on first use, so that a caller's own start-up code finds them made.
const Orbits& TheOrbits() {
  static const Orbits orbits;
  return orbits;
}

// The angle less its whole turns: 0 up to 2 pi. The subtraction's rounding is that of the
// product itself, about a millimetre along the orbit a century from the epoch.
double WithinOneTurn(double radians) {
  return radians - kTwoPi * std::floor(radians * (1 / kTwoPi));
}

}  // namespace

ConstellationTurns ConstellationTurnsAt(double secondsSinceEpoch) {
  // How far every satellite has gone along its orbit, and how far the Earth has turned under the
  // nodes; both reduced to one turn first, so that the sines stay exact years away.
  return {WithinOneTurn(TheOrbits().meanMotion * secondsSinceEpoch),
          WithinOneTurn(kEarthRotationRate * secondsSinceEpoch)};
}

void ConstellationAt(double secondsSinceEpoch, ConstellationPositions& positions) {
  const ConstellationTurns turns = ConstellationTurnsAt(secondsSinceEpoch);
  PlaneTurns planes;
  PlanesOfTurns(std::cos(turns.travelled), std::sin(turns.travelled), std::cos(turns.turned),
                std::sin(turns.turned), planes);
  for (int k = 0; k < kOrbitalPlanes; ++k) {
    double uCos = planes.slotCos[k], uSin = planes.slotSin[k];
    for (int j = 0; j < kSlotsPerPlane; ++j) {
      // In the plane: uCos along the line of nodes, uSin across it, tilted by the inclination.
      const double across = uSin * planes.inclinationCos;
      Vector3& p = positions[kSlotsPerPlane * k + j];
      p.x = kOrbitRadiusMetres * (uCos * planes.nodeCos[k] - across * planes.nodeSin[k]);
      p.y = kOrbitRadiusMetres * (uCos * planes.nodeSin[k] + across * planes.nodeCos[k]);
      p.z = kOrbitRadiusMetres * uSin * planes.inclinationSin;
      const double nextCos = -uSin;
      uSin = uCos;
      uCos = nextCos;
    }
  }
}

void PlanesOfTurns(double travelledCos, double travelledSin, double turnedCos, double turnedSin,
                   PlaneTurns& planes) {
  const Orbits& o = TheOrbits();
  for (int k = 0; k < kOrbitalPlanes; ++k) {
    // The node's longitude in the Earth-fixed frame: its inertial one less the Earth's turn.
    planes.nodeCos[k] = o.nodeCos[k] * turnedCos + o.nodeSin[k] * turnedSin;
    planes.nodeSin[k] = o.nodeSin[k] * turnedCos - o.nodeCos[k] * turnedSin;
    // Slot 0's argument of latitude; the plane's other slots follow a quarter turn apart.
    planes.slotCos[k] = o.slotCos[k] * travelledCos - o.slotSin[k] * travelledSin;
    planes.slotSin[k] = o.slotSin[k] * travelledCos + o.slotCos[k] * travelledSin;
  }
  planes.inclinationCos = o.inclinationCos;
  planes.inclinationSin = o.inclinationSin;
}

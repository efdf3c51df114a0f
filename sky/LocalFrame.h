#pragma once
// A place on the WGS-84 ellipsoid: where it is in the Earth-fixed frame and its local
// east-north-up axes (up along the ellipsoid's normal).
#include "sky/Vector3.h"

struct LocalFrame {
  Vector3 origin;  // Earth-fixed, metres
  Vector3 east, north, up;
};

// The frame at a geodetic latitude and longitude (degrees) and a height (metres) above the
// ellipsoid.
LocalFrame LocalFrameAt(double latitude, double longitude, double altitudeMetres);

// The same from the sines and cosines of the latitude (phi) and longitude (lambda): LocalFrameAt's
// own second half, for a caller that has the sines already.
LocalFrame LocalFrameOf(double sinPhi, double cosPhi, double sinLambda, double cosLambda,
                        double altitudeMetres);

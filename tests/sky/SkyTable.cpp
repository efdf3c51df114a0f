// sky_table: the sky at each place and moment read from standard input, one line each, for
// nominal_sky.py to compare with its own computation.
//
// In:  latitude longitude metres utc-day-number mask
// Out: dop-known pdop hdop vdop prn:elevation:azimuth:snr:used ...
#include <cstdio>

#include "sky/Sky.h"

int main() {
  double latitude, longitude, metres, utc, mask;
  while (std::scanf("%lf %lf %lf %lf %lf", &latitude, &longitude, &metres, &utc, &mask) == 5) {
    const Sky sky = SkyAt(latitude, longitude, metres, utc, mask);
    std::printf("%d %.9f %.9f %.9f", sky.dopKnown ? 1 : 0, sky.pdop, sky.hdop, sky.vdop);
    for (int i = 0; i < sky.inViewCount; ++i) {
      const SatelliteInView& s = sky.inView[i];
      std::printf(" %d:%.9f:%.9f:%d:%d", s.prn, s.elevation, s.azimuth, s.snr, s.used ? 1 : 0);
    }
    std::printf("\n");
  }
  return 0;
}

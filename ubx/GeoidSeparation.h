#pragma once
// The height of the geoid (mean sea level) above the WGS-84 ellipsoid at a place. The track's
// altitudes are above mean sea level and a GGA sends its geoid separation empty; gpsd then takes
// its own, interpolated from EGM2008 heights on a 5-degree grid, and reports the height above
// the ellipsoid as the altitude plus that separation. The UBX messages, which carry both heights,
// use the same separation, so gpsd reports the same two heights from either stream.

// Metres, bilinear between the grid's four nearest points; 0 outside -90..90 and -180..180
// degrees or for a coordinate that is no number.
double GeoidSeparationMetres(double latitude, double longitude);

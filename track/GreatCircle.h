#pragma once
// Distance and initial course between two points on a sphere of one nautical mile per minute of
// arc. Arguments: the previous point's latitude and longitude, then the current point's, in
// decimal degrees, north and east positive.

// Metres; 0 for identical points.
double GreatCircleDistance(double latitude1, double longitude1, double latitude2,
                           double longitude2);

// Degrees from 0 to 360 (360 itself possible), as leaving the first point towards the second;
// 0 for identical points. From the north pole every way is south (180), from the south pole
// every way is north (0).
double GreatCircleCourse(double latitude1, double longitude1, double latitude2, double longitude2);

struct GreatCircleLeg {
  double distance = 0;  // metres
  double course = 0;    // degrees
};

// Both of the above at once; they share most of their sines and cosines.
GreatCircleLeg GreatCircle(double latitude1, double longitude1, double latitude2,
                           double longitude2);

struct LatLon {
  double latitude = 0;   // decimal degrees
  double longitude = 0;  // decimal degrees, -180 to 180
};

// The point `fraction` (0 to 1) of the way from the first point to the second along the shorter
// great circle between them; the first point for points that coincide or lie opposite each other.
LatLon GreatCirclePoint(double latitude1, double longitude1, double latitude2, double longitude2,
                        double fraction);

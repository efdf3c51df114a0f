#pragma once
// The numbers the standard form's fields carry, as a reader of the sentences gets them: each
// value written as its field writes it, and read as the sentence scanner reads it. For an output
// that shows a fix with exactly the precision the sentences sent beside it give. None where the
// field's text is no plain number (a value too large for the field's digits).
#include <optional>

std::optional<double> CarriedLatitude(double degrees);
std::optional<double> CarriedLongitude(double degrees);
std::optional<double> CarriedSpeed(double knots);          // RMC's and VTG's speed field
std::optional<double> CarriedCourse(double degrees);       // RMC's and VTG's course field
std::optional<double> CarriedAltitudeMetres(double feet);  // GGA's altitude field, in metres
std::optional<double> CarriedDop(double dop);              // GSA's dilution fields

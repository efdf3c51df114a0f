#include "web/VesselFollower.h"

#include "web/EventTexts.h"
#include "web/PageFix.h"

void VesselFollower::Traffic(const Epoch& epoch) {
  // A report without a place (a class B vessel's static data) moves nothing on the page.
  if (epoch.vessel < 1 || !epoch.read) return;
  const TrackPoint& at = epoch.read->point;
  hub_.Vessel(epoch.vessel, ToMicroDegrees(at.latitude, at.longitude),
              VesselEventText(epoch.vessel, PageFixOf(*epoch.read)));
}

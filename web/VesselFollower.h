#pragma once
// What a page needs of the other vessels of a run, as an output of the run: each vessel's
// report (EpochOutput::Traffic, vessel 1 and on) made into its event for the hub, its moment,
// place, speed and course as the report's epoch has them. Own ship's transponder (vessel 0) is
// not one of them: the page shows own ship by its fix.
#include "run/Epoch.h"
#include "web/EventHub.h"

class VesselFollower : public EpochOutput {
 public:
  explicit VesselFollower(EventHub& hub) : hub_(hub) {}

  void Traffic(const Epoch& epoch) override;

 private:
  EventHub& hub_;
};

#pragma once
// The other vessels of a run, around the one replayed: after each of its epochs, the reports of
// theirs that fell due up to its moment, each handed to the outputs as an epoch of its own
// (EpochOutput::Traffic), in time order.
#include "run/Epoch.h"

class EpochTraffic {
 public:
  virtual ~EpochTraffic() = default;
  // The replayed vessel's epoch has gone out (or was dropped); its fix says the moment.
  virtual void After(const Epoch& own, EpochOutput& output) = 0;
  // A jump moved the replay: the vessels report afresh from the next epoch's moment.
  virtual void Jumped() = 0;
};

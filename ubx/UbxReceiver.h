#pragma once
// A u-blox receiver's output from the replay's fixes: each epoch, the chosen NAV messages, every
// one a whole frame, appended to one string of bytes for a feed to send at once. It remembers
// what NAV-STATUS tells across epochs: the time since its first epoch and to its first fix.
#include <optional>
#include <string>
#include <utility>

#include "nmea/ReceiverFix.h"
#include "ubx/UbxChoice.h"

class UbxReceiver {
 public:
  explicit UbxReceiver(UbxChoice choice = {}) : choice_(std::move(choice)) {}

  // The epoch of `fix`, its sky worked out from the fix (SkyOfFix, with the satellites' angles)
  // when a chosen message tells of the satellites: the sky the NMEA cycle reports.
  void Write(const ReceiverFix& fix, std::string& out);
  // The same with a sky the caller has, with the satellites' angles (SkyDetail::Angles): the
  // fix's own `sky` only where the cycle chose GSV, as without it the angles are left 0.
  void Write(const ReceiverFix& fix, const Sky& sky, std::string& out);

  const UbxChoice& Choice() const { return choice_; }

 private:
  UbxChoice choice_;
  // GPS milliseconds (weeks and time of week as one count) of the first epoch and first fix.
  std::optional<int64_t> startMs_, firstFixMs_;
};

#include "ubx/UbxReceiver.h"

#include "nmea/PointCycle.h"

namespace {

constexpr int64_t kMsPerWeek = 604800000;

}  // namespace

void UbxReceiver::Write(const ReceiverFix& fix, std::string& out) {
  const Sky sky = choice_.NeedsSky() ? SkyOfFix(fix, choice_.maskDegrees, true) : Sky{};
  Write(fix, sky, out);
}

void UbxReceiver::Write(const ReceiverFix& fix, const Sky& sky, std::string& out) {
  UbxSolution solution = SolutionOf(fix, sky);
  if (solution.gps.known) {
    const int64_t now = solution.gps.week * kMsPerWeek + solution.gps.towMs;
    // A track that goes back in time starts the receiver's clock anew.
    if (!startMs_ || now < *startMs_) {
      startMs_ = now;
      firstFixMs_.reset();
    }
    if (!firstFixMs_ && solution.fixOk) firstFixMs_ = now;
    solution.msss = static_cast<uint32_t>(now - *startMs_);
    solution.ttffMs = firstFixMs_ ? static_cast<uint32_t>(*firstFixMs_ - *startMs_) : 0;
  }
  for (const UbxMessage message : choice_.messages) RowOf(message).write(out, solution);
}

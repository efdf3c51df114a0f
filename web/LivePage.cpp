#include "web/LivePage.h"

#include <filesystem>

#include "web/EventHub.h"
#include "web/EventTexts.h"
#include "web/PageServer.h"
#include "web/RunFollower.h"
#include "web/VesselFollower.h"

struct LivePage::Impl {
  explicit Impl(const LivePageOptions& o)
      : options(o), follower(hub), vessels(hub), server(o.address, o.port, hub) {
    hub.StopWaitingWhen(o.stopRequested);
  }
  ~Impl() { hub.Close(); }

  LivePageOptions options;
  EventHub hub;
  RunFollower follower;
  VesselFollower vessels;
  PageServer server;  // last: it goes first, while the hub is still there
};

LivePage::LivePage(const LivePageOptions& options) : impl_(std::make_unique<Impl>(options)) {}

LivePage::~LivePage() = default;

uint16_t LivePage::Port() const { return impl_->server.Port(); }

std::string LivePage::Url() const {
  return "http://" + impl_->server.UrlHost() + ":" + std::to_string(Port()) + "/";
}

void LivePage::Follow(RunChoice& choice, const std::string& file, int64_t total,
                      const std::string& pace, std::vector<PageVessel> vessels) {
  Follow(
      choice, file, [total] { return total; }, pace, std::move(vessels));
}

void LivePage::Follow(RunChoice& choice, const std::string& file, std::function<int64_t()> total,
                      const std::string& pace, std::vector<PageVessel> vessels) {
  RunFollower& follower = impl_->follower;
  const auto add = [&choice](EpochOutput& output) {
    for (const EpochOutput* added : choice.outputs)
      if (added == &output) return;
    choice.outputs.push_back(&output);
  };
  add(follower);
  if (!vessels.empty()) add(impl_->vessels);
  RunInfo run;
  run.file = std::filesystem::path(file).filename().string();
  run.pace = pace;
  run.tiles = impl_->options.tiles;
  run.attribution = impl_->options.tiles.empty() ? "" : impl_->options.attribution;
  run.vessels = std::move(vessels);
  follower.Start(std::move(total), choice.receiver, choice.pace == PaceKind::None, std::move(run));
}

void LivePage::Ended(RunEnd end) {
  // A newer run took over: it tells its own end.
  if (end == RunEnd::Superseded) return;
  impl_->follower.End(end == RunEnd::Finished, EndEventText(end == RunEnd::Finished));
}

bool LivePage::Drain(int timeoutMs) {
  return impl_->hub.Drain(std::chrono::milliseconds(timeoutMs));
}

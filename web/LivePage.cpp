#include "web/LivePage.h"

#include "platform/Exceptions.h"

struct LivePage::Impl {
  LivePageOptions options;
};

LivePage::LivePage(const LivePageOptions& options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  throw Exception("the live page is not built yet");
}

LivePage::~LivePage() = default;

uint16_t LivePage::Port() const { return impl_->options.port; }

std::string LivePage::Url() const {
  return "http://" + impl_->options.address + ":" + std::to_string(Port()) + "/";
}

void LivePage::Follow(RunChoice&, const std::string&, int64_t, const std::string&) {}

void LivePage::Ended(RunEnd) {}

bool LivePage::Drain(int) { return true; }

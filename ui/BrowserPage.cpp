#include "ui/BrowserPage.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/Exceptions.h"
#include "web/LivePage.h"

namespace {

UrlOpener& CurrentOpener() {
  static UrlOpener opener;
  return opener;
}

std::unique_ptr<LivePage> ServePage(uint16_t port) {
  LivePageOptions options;
  options.port = port;
  return std::make_unique<LivePage>(options);
}

}  // namespace

UrlOpener SetUrlOpener(UrlOpener opener) {
  UrlOpener previous = std::move(CurrentOpener());
  CurrentOpener() = std::move(opener);
  return previous;
}

bool OpenUrl(const std::string& url) {
  if (CurrentOpener()) return CurrentOpener()(url);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecute's result is no real handle: values up to 32 are error codes.
  return result > 32;
}

BrowserPage::BrowserPage() = default;
BrowserPage::~BrowserPage() = default;

void BrowserPage::Open(uint16_t port) {
  // A page that a replay kept alive past Close is reused on its old port, whatever `port` asks
  // for.
  if (!page_) {
    if (port != 0) {
      page_ = ServePage(port);
    } else {
      try {
        page_ = ServePage(kFirstHttpPort);
      } catch (const Exception&) {
        page_ = ServePage(0);
      }
    }
  }
  // Not reached when ServePage raises, so an open page always has its server.
  open_ = true;
}

void BrowserPage::Close() {
  open_ = false;
  if (following_ == 0) page_.reset();
}

uint16_t BrowserPage::Port() const { return page_ ? page_->Port() : 0; }

std::string BrowserPage::Url() const { return page_ ? page_->Url() : std::string(); }

bool BrowserPage::Follow(RunChoice& choice, const std::string& file, const std::string& pace,
                         std::vector<PageVessel> vessels) {
  if (!open_) return false;
  page_->Follow(choice, file, 0, pace, std::move(vessels));
  ++following_;
  return true;
}

void BrowserPage::Ended(RunEnd end) {
  if (following_ == 0 || !page_) return;
  page_->Ended(end);
  if (--following_ == 0 && !open_) page_.reset();
}

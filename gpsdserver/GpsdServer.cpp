#include "gpsdserver/GpsdServer.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <future>
#include <list>
#include <mutex>
#include <vector>

#include "feeds/FeedError.h"
#include "feeds/IoThread.h"
#include "feeds/TcpListen.h"
#include "gpsdserver/GpsdReports.h"
#include "gpsdserver/GpsdRequests.h"
#include "nmea/PointCycle.h"

namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Text = std::shared_ptr<const std::string>;

constexpr std::size_t kClientBacklog = 1 << 20;
constexpr std::size_t kHandOverLimit = 1 << 20;
constexpr auto kStallLimit = std::chrono::seconds(10);
constexpr auto kStallCheck = std::chrono::seconds(1);
constexpr auto kAcceptRetry = std::chrono::milliseconds(200);
constexpr auto kFlushBound = std::chrono::seconds(2);
constexpr std::size_t kMostBuffersAWrite = 64;

std::string NowText() {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  const std::time_t seconds = static_cast<std::time_t>(ms.count() / 1000);
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &seconds);
#else
  gmtime_r(&seconds, &utc);
#endif
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(ms.count() % 1000));
  return text;
}

Text Line(std::string text) {
  text += "\r\n";
  return std::make_shared<const std::string>(std::move(text));
}

std::string EndpointText(const tcp::endpoint& endpoint) {
  return HostPortText(endpoint.address().to_string(), endpoint.port());
}

}  // namespace

// What the run hands over: the reports of a fix, or sentences.
enum class ReportKind {
  Tpv,
  Sky,
  Sentences,
  AisSentences,
  // An AIS report scaled or not, and a message 24's part A alone (split24).
  AisScaled,
  AisUnscaled,
  AisScaledPart,
  AisUnscaledPart
};

namespace {

// Whether a client of `policy` takes a report of `kind`.
bool Takes(const WatchPolicy& policy, ReportKind kind) {
  switch (kind) {
    case ReportKind::Sentences:
    case ReportKind::AisSentences:
      return policy.WantsSentences();
    case ReportKind::Tpv:
    case ReportKind::Sky:
      return policy.WantsReports();
    case ReportKind::AisScaled:
      return policy.WantsReports() && policy.scaled;
    case ReportKind::AisUnscaled:
      return policy.WantsReports() && !policy.scaled;
    case ReportKind::AisScaledPart:
      return policy.WantsReports() && policy.scaled && policy.split24;
    case ReportKind::AisUnscaledPart:
      return policy.WantsReports() && !policy.scaled && policy.split24;
  }
  return false;
}

}  // namespace

class GpsdServer::Impl {
 public:
  explicit Impl(const GpsdServerChoice& choice) : acceptor_(io_.Context()), timer_(io_.Context()) {
    device_.path = "trailcast:" + choice.replay;
    device_.driver = "Trailcast replay";
    device_.activated = NowText();
    version_ = VersionText(choice.release, choice.release);
    const std::optional<tcp::endpoint> endpoint =
        ListenEndpoint(io_.Context(), choice.where.host, choice.where.port);
    if (!endpoint) throw FeedError(FeedKind::Tcp, "unknown address '" + choice.where.host + "'");
    const std::string wanted = EndpointText(*endpoint);
    const asio::error_code error = Listen(acceptor_, *endpoint);
    if (error == asio::error::address_in_use) {
      throw FeedError(FeedKind::Tcp, wanted + " is already in use");
    }
    if (error)
      throw FeedError(FeedKind::Tcp, "cannot listen on " + wanted + ": " + error.message());
    endpoint_ = EndpointText(acceptor_.local_endpoint());
    asio::post(io_.Context(), [this] {
      Accept();
      WatchStalls();
    });
  }
  ~Impl() { Close(); }

  const std::string& Endpoint() const { return endpoint_; }
  std::pair<std::uint64_t, std::uint64_t> DroppedOf() {
    std::lock_guard lock(mutex_);
    return {dropped_, published_};
  }
  const std::string& DevicePath() const { return device_.path; }

  // From the run's thread: bounded; what does not fit is dropped whole.
  void Publish(ReportKind kind, std::string text) {
    Text line = Line(std::move(text));
    std::lock_guard lock(mutex_);
    ++published_;
    if (closed_ || waitingBytes_ + line->size() > kHandOverLimit) {
      ++dropped_;
      return;
    }
    waitingBytes_ += line->size();
    const bool first = waiting_.empty();
    waiting_.push_back({kind, std::move(line)});
    if (first) asio::post(io_.Context(), [this] { Deliver(); });
  }

  void Close() {
    {
      std::lock_guard lock(mutex_);
      if (closed_) return;
      closed_ = true;
    }
    std::promise<void> drained;
    std::future<void> done = drained.get_future();
    asio::post(io_.Context(), [this, &drained] {
      closing_ = true;
      drained_ = &drained;
      asio::error_code ignored;
      acceptor_.close(ignored);
      timer_.cancel();
      if (acceptRetry_) acceptRetry_->cancel();
      CheckDrained();
    });
    done.wait_for(kFlushBound);
    io_.Stop();
    for (const auto& client : clients_) {
      asio::error_code ignored;
      client->socket.close(ignored);
    }
    clients_.clear();
  }

 private:
  struct Client {
    explicit Client(tcp::socket&& s) : socket(std::move(s)) {}
    tcp::socket socket;
    RequestLines lines;
    GpsdRequests requests;
    std::deque<Text> queue;
    std::size_t queuedBytes = 0;
    bool writing = false;
    bool gone = false;
    Clock::time_point lastProgress = Clock::now();
    std::array<char, 4096> input{};
  };
  using ClientPtr = std::shared_ptr<Client>;

  struct Report {
    ReportKind kind;
    Text text;
  };

  void Accept() {
    acceptor_.async_accept([this](const asio::error_code& error, tcp::socket socket) {
      if (closing_) return;
      if (error) {
        // Out of descriptors and the like: tried again shortly, the clients here still served.
        acceptRetry_ = std::make_unique<asio::steady_timer>(io_.Context(), kAcceptRetry);
        acceptRetry_->async_wait([this](const asio::error_code& e) {
          if (!e && !closing_) Accept();
        });
        return;
      }
      Admit(std::move(socket));
      Accept();
    });
  }

  void Admit(tcp::socket socket) {
    asio::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    KeepSendBufferSmall(socket);
    auto client = std::make_shared<Client>(std::move(socket));
    clients_.push_back(client);
    Enqueue(client, Line(version_));
    Read(client);
  }

  void Read(const ClientPtr& client) {
    client->socket.async_read_some(asio::buffer(client->input),
                                   [this, client](const asio::error_code& error, std::size_t n) {
                                     if (client->gone) return;
                                     // A client that only stops sending (a shut-down side) may
                                     // still read.
                                     if (error == asio::error::eof) return;
                                     if (error) {
                                       Disconnect(client);
                                       return;
                                     }
                                     Requests(client, std::string_view(client->input.data(), n));
                                     if (!client->gone) Read(client);
                                   });
  }

  void Requests(const ClientPtr& client, std::string_view bytes) {
    client->lines.Take(bytes, [&](std::string_view line) {
      if (client->gone) return;
      answers_.clear();
      const GpsdState state{device_, version_, latestTpv_, latestSky_, NowText()};
      client->requests.Answer(line, state, answers_);
      for (std::string& answer : answers_) {
        if (client->gone) return;
        Enqueue(client, Line(std::move(answer)));
      }
    });
  }

  void Deliver() {
    std::vector<Report> taken;
    {
      std::lock_guard lock(mutex_);
      taken.swap(waiting_);
      waitingBytes_ = 0;
    }
    for (const Report& report : taken) {
      if (report.kind == ReportKind::Tpv)
        latestTpv_.assign(*report.text, 0, report.text->size() - 2);
      if (report.kind == ReportKind::Sky)
        latestSky_.assign(*report.text, 0, report.text->size() - 2);
      if (report.kind == ReportKind::AisSentences) device_.seenAis = true;
      const auto clients = clients_;
      for (const ClientPtr& client : clients) {
        if (Takes(client->requests.Policy(), report.kind)) Enqueue(client, report.text);
      }
    }
  }

  void Enqueue(const ClientPtr& client, Text text) {
    if (client->gone) return;
    if (client->queuedBytes + text->size() > kClientBacklog) {
      Disconnect(client);
      return;
    }
    if (client->queue.empty()) client->lastProgress = Clock::now();
    client->queuedBytes += text->size();
    client->queue.push_back(std::move(text));
    if (!client->writing) Write(client);
  }

  void Write(const ClientPtr& client) {
    std::vector<asio::const_buffer> buffers;
    std::vector<Text> held;
    for (const Text& text : client->queue) {
      if (buffers.size() == kMostBuffersAWrite) break;
      buffers.push_back(asio::buffer(*text));
      held.push_back(text);
    }
    client->writing = true;
    asio::async_write(
        client->socket, buffers,
        [this, client, held = std::move(held)](const asio::error_code& error, std::size_t) {
          client->writing = false;
          if (client->gone) return;
          if (error) {
            Disconnect(client);
            return;
          }
          client->lastProgress = Clock::now();
          for (std::size_t i = 0; i < held.size(); ++i) {
            client->queuedBytes -= client->queue.front()->size();
            client->queue.pop_front();
          }
          if (!client->queue.empty()) {
            Write(client);
          } else {
            CheckDrained();
          }
        });
  }

  void WatchStalls() {
    timer_.expires_after(kStallCheck);
    timer_.async_wait([this](const asio::error_code& error) {
      if (error || closing_) return;
      const auto now = Clock::now();
      const auto clients = clients_;
      for (const ClientPtr& client : clients) {
        if (!client->queue.empty() && now - client->lastProgress > kStallLimit) Disconnect(client);
      }
      WatchStalls();
    });
  }

  void Disconnect(const ClientPtr& client) {
    if (client->gone) return;
    client->gone = true;
    asio::error_code ignored;
    client->socket.close(ignored);
    client->queue.clear();
    client->queuedBytes = 0;
    clients_.remove(client);
    CheckDrained();
  }

  void CheckDrained() {
    if (!drained_) return;
    for (const ClientPtr& client : clients_)
      if (!client->queue.empty()) return;
    drained_->set_value();
    drained_ = nullptr;
  }

  IoThread io_;
  tcp::acceptor acceptor_;
  asio::steady_timer timer_;
  std::unique_ptr<asio::steady_timer> acceptRetry_;
  std::string endpoint_;
  GpsdDevice device_;
  std::string version_;
  std::string latestTpv_, latestSky_;
  std::list<ClientPtr> clients_;
  std::vector<std::string> answers_;
  bool closing_ = false;  // I/O thread only
  std::promise<void>* drained_ = nullptr;

  std::mutex mutex_;
  std::uint64_t published_ = 0, dropped_ = 0;
  std::vector<Report> waiting_;
  std::size_t waitingBytes_ = 0;
  bool closed_ = false;
};

GpsdServer::GpsdServer(const GpsdServerChoice& choice)
    : impl_(std::make_unique<Impl>(choice)),
      maskDegrees_(choice.maskDegrees),
      device_(impl_->DevicePath()) {}

GpsdServer::~GpsdServer() = default;

std::string GpsdServer::Endpoint() const { return impl_->Endpoint(); }

void GpsdServer::Close() { impl_->Close(); }

std::pair<std::uint64_t, std::uint64_t> GpsdServer::Dropped() { return impl_->DroppedOf(); }

void GpsdServer::Send(const Epoch& epoch, CyclePart part) {
  text_.clear();
  epoch.ForEach(SentenceForm::Standard, part, [this](const std::string& sentence, SentenceKind) {
    text_ += sentence;
    text_ += "\r\n";
  });
  if (text_.empty()) return;
  text_.resize(text_.size() - 2);  // Publish ends it
  impl_->Publish(ReportKind::Sentences, text_);
}

void GpsdServer::Done(const Epoch& epoch) {
  const ReceiverFix* fix = epoch.Fix();
  if (epoch.dropped || !fix || !epoch.read) return;
  // The sky as the receiver's GSV would tell it, whichever sentences the cycle sends.
  const Sky sky = SkyOfFix(*fix, maskDegrees_, true);
  std::optional<double> climb;
  const bool hasAltitude = fix->valid && fix->altitude != kMissingField;
  const double metres = fix->altitude * 0.3048;
  const double seconds = epoch.read->point.time * 86400.0;
  if (hasAltitude && hadAltitude_ && seconds > lastSeconds_) {
    climb = (metres - lastAltitude_) / (seconds - lastSeconds_);
  }
  hadAltitude_ = hasAltitude;
  lastAltitude_ = metres;
  lastSeconds_ = seconds;
  impl_->Publish(ReportKind::Tpv, TpvText(device_, *fix, &sky, climb));
  impl_->Publish(ReportKind::Sky, SkyText(device_, *fix, sky));
}

void GpsdServer::Jumped() { hadAltitude_ = false; }

void GpsdServer::Traffic(const Epoch& epoch) {
  text_.clear();
  const auto take = [this](const std::string& sentence, SentenceKind) {
    text_ += sentence;
    text_ += "\r\n";
  };
  epoch.ForEach(SentenceForm::Standard, CyclePart::BeforePause, take);
  epoch.ForEach(SentenceForm::Standard, CyclePart::AfterPause, take);
  if (text_.empty()) return;
  text_.resize(text_.size() - 2);
  impl_->Publish(ReportKind::AisSentences, text_);
  // The reports of the messages the sentences complete.
  const auto report = [this](const std::string& sentence, SentenceKind) {
    const std::optional<AisJson> made = ais_.Take(sentence, device_);
    if (!made) return;
    if (!made->scaled.empty()) impl_->Publish(ReportKind::AisScaled, made->scaled);
    if (!made->unscaled.empty()) impl_->Publish(ReportKind::AisUnscaled, made->unscaled);
    if (made->scaledPart) impl_->Publish(ReportKind::AisScaledPart, *made->scaledPart);
    if (made->unscaledPart) impl_->Publish(ReportKind::AisUnscaledPart, *made->unscaledPart);
  };
  epoch.ForEach(SentenceForm::Standard, CyclePart::BeforePause, report);
  epoch.ForEach(SentenceForm::Standard, CyclePart::AfterPause, report);
}

#pragma once
// A server of gpsd's JSON protocol (protocol 3, as gpsd 3.22 speaks it) as an output of the
// replay: one device, the replay, whose every fix goes to the clients that watch it as a TPV and
// a SKY (json), and whose sentences, own ship's and the other vessels' AIS ones, go to those
// that asked for them (nmea, raw). Each client is answered on the server's I/O thread; the run
// only hands its reports over, bounded, and never waits for a client. A client more than 1 MiB
// behind, or not reading for 10 s while something waits for it, is let go.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "feeds/FeedAddress.h"
#include "gpsdserver/AisReports.h"
#include "run/Epoch.h"

struct GpsdServerChoice {
  HostPort where;          // where to listen; port 0: any
  std::string replay;      // what the device's path names: "trailcast:" + this
  double maskDegrees = 5;  // the receiver's elevation mask, for the sky
  std::string release;     // this program's release, for VERSION
};

class GpsdServer : public EpochOutput {
 public:
  // Listening when it returns; raises FeedError (FeedKind::Tcp) for a bad address or a port in
  // use, worded without the option.
  explicit GpsdServer(const GpsdServerChoice& choice);
  ~GpsdServer() override;
  GpsdServer(const GpsdServer&) = delete;
  GpsdServer& operator=(const GpsdServer&) = delete;

  // "127.0.0.1:2947": the address it took.
  std::string Endpoint() const;
  // Writes out what waits for the clients, within about two seconds, and stops.
  void Close();
  // Of the reports and sentence groups handed over (second), those that came faster than the
  // server's thread took them and were dropped whole (first). A client too slow for the rest is
  // let go, not counted here.
  std::pair<std::uint64_t, std::uint64_t> Dropped();

  bool Wants(SentenceForm form) const override { return form == SentenceForm::Standard; }
  bool WantsFix() const override { return true; }
  void Send(const Epoch& epoch, CyclePart part) override;
  void Done(const Epoch& epoch) override;
  void Jumped() override;
  void Traffic(const Epoch& epoch) override;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
  double maskDegrees_;
  std::string device_;
  // The last fix's altitude (metres) and moment (seconds), for the climb.
  bool hadAltitude_ = false;
  double lastAltitude_ = 0, lastSeconds_ = 0;
  std::string text_;
  AisReports ais_;
};

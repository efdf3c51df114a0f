#pragma once
// What the run hands its outputs for every point it sends: one epoch, as a receiver would have
// it. Outputs that want a sentence form take its texts; outputs that show the fix take the fix
// itself, never a text read back.
#include <cstdint>
#include <string>
#include <vector>

#include "nmea/PointCycle.h"
#include "track/PointSource.h"

// The two parts of a cycle: the run waits between them (a receiver's pace).
enum class CyclePart { BeforePause, AfterPause };

struct Epoch {
  // Which of the run's vessels it is: 0 the one replayed, 1 and on the others (run/Traffic.h).
  int vessel = 0;
  // The point as the run's source gave it (moved and faulted as asked); none for a log's epoch
  // without a fix, sent through as recorded.
  const SourcePoint* read = nullptr;
  // Its cycle: the sentences in the forms the outputs take, and the fix they tell.
  const Cycle* cycle = nullptr;
  // The point's number in its pass, from 1; 0 with no point.
  int64_t pointInPass = 0;
  // Left unsent as a receiver drops a cycle: no output is handed its sentences.
  bool dropped = false;

  // The fix as a receiver reports it; none when no output takes it (see Cycle::fix).
  const ReceiverFix* Fix() const { return cycle ? cycle->fix : nullptr; }

  // Calls `take(text, kind)` for each sentence of the part in `form`, in the order it goes out.
  template <typename Take>
  void ForEach(SentenceForm form, CyclePart part, Take&& take) const {
    const int begin = part == CyclePart::BeforePause ? 0 : cycle->beforePause;
    const int end = part == CyclePart::BeforePause ? cycle->beforePause : cycle->count;
    for (int i = begin; i < end; ++i) {
      const CycleSentence& sentence = cycle->sentences[i];
      const std::string& text = sentence.texts->In(form);
      if (!text.empty()) take(text, sentence.kind);
    }
  }
};

// Where a replay goes: the moving map, the window's status line, standard output, the feeds, the
// live page, a progress line. The run hands every epoch to one output, which may be a list of
// them; it does not know which there are. An output that fails deals with that itself, or
// raises an error that ends the run.
class EpochOutput {
 public:
  virtual ~EpochOutput() = default;
  // Whether it takes the sentences of `form`, and the fix: the run builds only what some output
  // takes, when it starts.
  virtual bool Wants(SentenceForm /*form*/) const { return false; }
  virtual bool WantsFix() const { return false; }
  // Whether it is told of the track's points as they are read (PointRead).
  virtual bool WantsTrack() const { return false; }

  // One part of the epoch's cycle goes out now; a dropped epoch's parts are not handed over.
  virtual void Send(const Epoch& /*epoch*/, CyclePart /*part*/) {}
  // The epoch is over: every part handed over, or the whole of it dropped.
  virtual void Done(const Epoch& /*epoch*/) {}
  // A jump moved the replay within its pass: the next epoch's point may be anywhere in it.
  virtual void Jumped() {}
  // A point of the track as its file gives it, before anything moves it; each point once, in
  // the file's order, however often the track is read.
  virtual void PointRead(int /*vessel*/, const TrackPoint& /*point*/) {}
  // Another vessel's report (vessel 1 and on), its sentences in every form: only the outputs
  // that carry other vessels take it (the feeds, standard output, the page), never the moving
  // map, whose interface is a receiver's.
  virtual void Traffic(const Epoch& /*epoch*/) {}
};

// Hands everything to each of its outputs, in the order they were added.
class OutputList : public EpochOutput {
 public:
  void Add(EpochOutput& output) { outputs_.push_back(&output); }
  bool Wants(SentenceForm form) const override {
    for (const EpochOutput* output : outputs_)
      if (output->Wants(form)) return true;
    return false;
  }
  bool WantsFix() const override {
    for (const EpochOutput* output : outputs_)
      if (output->WantsFix()) return true;
    return false;
  }
  bool WantsTrack() const override {
    for (const EpochOutput* output : outputs_)
      if (output->WantsTrack()) return true;
    return false;
  }
  void Send(const Epoch& epoch, CyclePart part) override {
    for (EpochOutput* output : outputs_) output->Send(epoch, part);
  }
  void Done(const Epoch& epoch) override {
    for (EpochOutput* output : outputs_) output->Done(epoch);
  }
  void Jumped() override {
    for (EpochOutput* output : outputs_) output->Jumped();
  }
  void PointRead(int vessel, const TrackPoint& point) override {
    for (EpochOutput* output : outputs_) output->PointRead(vessel, point);
  }
  void Traffic(const Epoch& epoch) override {
    for (EpochOutput* output : outputs_) output->Traffic(epoch);
  }

 private:
  std::vector<EpochOutput*> outputs_;
};

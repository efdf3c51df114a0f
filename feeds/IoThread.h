#pragma once
// An io_context that runs on a thread of its own until Stop().
#include <thread>

#include "feeds/AsioHeaders.h"

class IoThread {
 public:
  IoThread();
  ~IoThread();
  IoThread(const IoThread&) = delete;
  IoThread& operator=(const IoThread&) = delete;

  asio::io_context& Context() { return context_; }
  // Ends the loop (handlers not yet run are dropped) and joins the thread; idempotent.
  void Stop();

 private:
  asio::io_context context_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
};

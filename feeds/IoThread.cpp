/*
 * Runs an io_context on its own thread; the work guard keeps run() from returning while idle.
 */
#include "feeds/IoThread.h"

IoThread::IoThread()
    : work_(asio::make_work_guard(context_)), thread_([this] { context_.run(); }) {}

IoThread::~IoThread() { Stop(); }

void IoThread::Stop() {
  work_.reset();
  context_.stop();
  if (thread_.joinable()) thread_.join();
}

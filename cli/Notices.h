#pragma once
// Lines for standard error from any thread, the feeds' own among them. Notice() only queues the
// line and returns; a thread of its own writes it out. When standard error does not take what
// comes (a pipe nobody reads), lines beyond a bound are dropped and their count said once it
// takes lines again: a caller never waits on standard error.
#include <chrono>
#include <string>

void Notice(std::string line);
// Waits until the queued lines are written, at most `bound`: on the way out.
void FlushNotices(std::chrono::milliseconds bound);

#pragma once
// Ctrl-C as a descriptor, for waits that also wake on other input.

// Readable once Ctrl-C (or SIGTERM) came, after CatchInterrupt; -1 before.
int InterruptWakeFd();

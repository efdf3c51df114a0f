#pragma once
// The application's message queue as the replay run waits on it.
#include "forms/Application.h"
#include "run/ReplayHost.h"

class ApplicationPump : public MessagePump {
 public:
  void ProcessMessages() override { Application->ProcessMessages(); }
  void WaitForMessage(uint32_t ms) override { Application->WaitForMessage(ms); }
};

#pragma once
// The moving map reached through aqmapi.dll, bound at load.
#include "outputs/MovingMapApi.h"

class AqmapiLibrary : public MovingMapApi {
 public:
  int32_t APIsetTimeout(int32_t timeout) override;
  int32_t FindAqm() override;
  int32_t StopMM() override;
  int32_t StartMMapi() override;
  int32_t SendMMstring(const char* sentence) override;
};

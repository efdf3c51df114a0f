#pragma once
// The five calls into the moving map's API library, as the replay run uses them. The real
// implementation binds aqmapi.dll; tests put a recording fake in its place.
#include <cstdint>

class MovingMapApi {
 public:
  virtual ~MovingMapApi() = default;
  virtual int32_t APIsetTimeout(int32_t timeout) = 0;      // aqmAPIsetTimeout
  virtual int32_t FindAqm() = 0;                           // aqmFindAqm: 0 when the map answers
  virtual int32_t StopMM() = 0;                            // aqmStopMM
  virtual int32_t StartMMapi() = 0;                        // aqmStartMMapi
  virtual int32_t SendMMstring(const char* sentence) = 0;  // aqmSendMMstring
};

#include "maplink/AqmapiLibrary.h"

#include "maplink/aqmapi.h"

int32_t AqmapiLibrary::APIsetTimeout(int32_t timeout) { return aqmAPIsetTimeout(timeout); }

int32_t AqmapiLibrary::FindAqm() { return aqmFindAqm(); }

int32_t AqmapiLibrary::StopMM() { return aqmStopMM(); }

int32_t AqmapiLibrary::StartMMapi() { return aqmStartMMapi(); }

int32_t AqmapiLibrary::SendMMstring(const char* sentence) {
  // The library takes a pointer to a pointer and only reads through it; the text stays ours
  // and unchanged until the call returns.
  char* text = const_cast<char*>(sentence);
  return aqmSendMMstring(&text);
}

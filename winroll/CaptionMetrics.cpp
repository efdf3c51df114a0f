/*
 * Asks Windows for each metric at the time of the call; the initializers are positional, so their
 * order must match CaptionMetrics' fields.
 */
#include "winroll/CaptionMetrics.h"

#include <windows.h>

CaptionMetrics ReadCaptionMetrics() {
  return {
      GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME),
      GetSystemMetrics(SM_CXFRAME),    GetSystemMetrics(SM_CYFRAME),
      GetSystemMetrics(SM_CXSIZE),     GetSystemMetrics(SM_CYSIZE),
      GetSystemMetrics(SM_CXSMSIZE),   GetSystemMetrics(SM_CYSMSIZE),
      GetSystemMetrics(SM_CYCAPTION),  GetSystemMetrics(SM_CYSMCAPTION),
  };
}

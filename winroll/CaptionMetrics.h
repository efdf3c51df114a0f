#pragma once
// The system metrics that place the roll-up button on a caption and size the rolled-up strip.
// The user may change them at any time (themes, display settings), so they are read afresh for
// every computation and never kept.
struct CaptionMetrics {
  int cxDlgFrame;   // SM_CXDLGFRAME
  int cyDlgFrame;   // SM_CYDLGFRAME
  int cxFrame;      // SM_CXFRAME
  int cyFrame;      // SM_CYFRAME
  int cxSize;       // SM_CXSIZE
  int cySize;       // SM_CYSIZE
  int cxSmSize;     // SM_CXSMSIZE
  int cySmSize;     // SM_CYSMSIZE
  int cyCaption;    // SM_CYCAPTION
  int cySmCaption;  // SM_CYSMCAPTION
};

// The metrics as the system reports them now.
CaptionMetrics ReadCaptionMetrics();

// What the page knows of the replay it follows, read by the panel and the drawing, changed by
// the events.
export const replay = {
  run: null, // the run event; none before the first
  ended: null, // "finished" or "cancelled" once the run has ended
  lastFix: null, // the fix shown
  newFix: null, // the latest fix received, until it is shown
};

// What the page knows of the replay it follows (the run, its end, the fix shown and the one
// still to show), shared by the modules that follow and draw it.
export const replay = {
  run: null, // the run event; none before the first
  ended: null, // "finished" or "cancelled" once the run has ended
  lastFix: null, // the fix shown
  newFix: null, // the latest fix received, until it is shown
};

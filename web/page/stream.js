// The event stream (/events): each event's data handed to the handler of its name, and the
// link's state in the panel. The browser connects again by itself when a stream breaks; a
// refusal (the program follows as many pages as it can already) closes the stream for good,
// and the page tries again later.
import { setText } from "./texts.js";

const RETRY_MS = 5000;

// `handlers` maps an event's name to what takes its data; `hasEnded` tells whether the run
// has ended, after which a broken stream means the program has gone.
export function connect(handlers, hasEnded) {
  const events = new EventSource("/events");
  for (const [name, handler] of Object.entries(handlers)) {
    events.addEventListener(name, (event) => handler(JSON.parse(event.data)));
  }
  events.addEventListener("open", () => setText("link", ""));
  events.addEventListener("error", () => {
    if (hasEnded()) {
      // The program has gone after its run; a new one is followed by loading the page again.
      events.close();
      setText("link", "The program has ended. Reload the page to follow a new replay.");
    } else if (events.readyState === EventSource.CLOSED) {
      setText("link", "The program does not take this page now; trying again\u2026");
      setTimeout(() => connect(handlers, hasEnded), RETRY_MS);
    } else {
      setText("link", "Reconnecting\u2026");
    }
  });
}

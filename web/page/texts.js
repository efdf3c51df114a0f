// How the panel writes: a dash for what is not known, a number to so many places, an element's
// text changed only when it differs.
export const DASH = "\u2013";

export const $ = (id) => document.getElementById(id);

export const number = (x, places) => (Number.isFinite(x) ? x.toFixed(places) : DASH);

export function setText(id, text) {
  const element = $(id);
  if (element.textContent !== text) element.textContent = text;
}

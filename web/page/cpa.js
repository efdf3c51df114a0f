// Range, bearing, CPA and TCPA of a target from own ship. Worked on a local flat frame around own
// ship (x east, y north, in nautical miles: a minute of latitude is a mile, a minute of longitude
// the cosine of own ship's latitude of one), which is close enough within the few miles a
// collision warning is about. Both vessels go on at their speeds and courses; the target's report
// is moved on to own ship's fix's moment first, so that both positions are of one moment.

const RADIANS = Math.PI / 180;
// A report older than this beside the fix is taken as it is rather than moved so far.
const LONGEST_DEAD_RECKONING_S = 600;

function velocity(knots, course) {
  if (!Number.isFinite(knots) || !Number.isFinite(course)) return [0, 0];
  return [knots * Math.sin(course * RADIANS), knots * Math.cos(course * RADIANS)];
}

function seconds(time) {
  const ms = typeof time === "string" ? Date.parse(time) : NaN;
  return Number.isFinite(ms) ? ms / 1000 : NaN;
}

// `own` and `target`: {lat, lon, knots, course, time}. Null when either has no position; else
// {range (nm), bearing (degrees true from own ship), cpa (nm), tcpa (minutes; below 0: passed)}.
export function relativeMotion(own, target) {
  if (![own.lat, own.lon, target.lat, target.lon].every(Number.isFinite)) return null;
  const milesPerLon = 60 * Math.cos(own.lat * RADIANS);
  const dLon = ((((target.lon - own.lon) % 360) + 540) % 360) - 180;
  let x = dLon * milesPerLon;
  let y = (target.lat - own.lat) * 60;
  const [tx, ty] = velocity(target.knots, target.course);
  const [ox, oy] = velocity(own.knots, own.course);
  const late = seconds(own.time) - seconds(target.time);
  if (Number.isFinite(late) && Math.abs(late) <= LONGEST_DEAD_RECKONING_S) {
    x += (tx * late) / 3600;
    y += (ty * late) / 3600;
  }
  const range = Math.hypot(x, y);
  const bearing = range > 0 ? (Math.atan2(x, y) / RADIANS + 360) % 360 : 0;
  const wx = tx - ox;
  const wy = ty - oy;
  const closing = wx * wx + wy * wy;
  // Moving alike: the range stays as it is.
  const hours = closing > 1e-12 ? -(x * wx + y * wy) / closing : 0;
  const cpa = Math.hypot(x + wx * hours, y + wy * hours);
  return { range, bearing, cpa, tcpa: hours * 60 };
}

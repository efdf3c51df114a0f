#pragma once
// How many processors this process may run on: those its affinity allows (`taskset`, a job
// object), not all the machine has.

// 1 at least.
int UsableCores();

// What every page test checks with: a failure of the case (as against a
// fault of the test's own code), a condition, and a wait for a state with a
// deadline, polled every 50 ms; nothing waits for a set time.
'use strict';

const Deadline = 60000;

class Failure extends Error {}

function check(condition, what) {
  if (!condition) throw new Failure(what);
}

async function until(what, probe, ms = Deadline) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Failure(`timed out after ${ms / 1000} s waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

module.exports = { Deadline, Failure, check, until };

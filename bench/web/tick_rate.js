#!/usr/bin/env node
// The page's tick rate in a browser engine (Chromium, Firefox or WebKit,
// driven as the page's tests drive them), against the floor the page can
// reach: the same MessageChannel loop paced by performance.now() with
// nothing else to do. Nothing is asserted.
//
//   node bench/web/tick_rate.js [ENGINE [SITE]]   (ENGINE: chromium by default;
//                                                  SITE: build-web by default)
//
// The idle rate with the gate closed (three windows of 2 s); then, after
// OK for t 360, a 200 (the tracer then goes on drawing at the centre, so every
// window is a drawing one), the rate in windows of 250 ms for the first 10 s,
// taken by the page itself, which shows a dip where there is one, and five
// windows of 2 s.
'use strict';
const path = require('path');
const { launch } = require('../../tests/web/engines');
const { serve } = require('../../tests/web/serve');

const engine = process.argv[2] || 'chromium';
const site = process.argv[3] || path.join(__dirname, '../../build-web');

const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

async function rate(page, seconds) {
  return page.evaluate(async (ms) => {
    const a = globalThis.lemniskata.ticks, t = performance.now();
    await new Promise((r) => setTimeout(r, ms));
    return (globalThis.lemniskata.ticks - a) / (performance.now() - t) * 1000;
  }, seconds * 1000);
}

// The ticks of each 250 ms from now on, for `seconds`, sampled by the page on
// its own (the driver's round trips are not in the way).
const startSampling = (page, seconds) => page.evaluate((s) => {
  const samples = globalThis.benchSamples = [[performance.now(), globalThis.lemniskata.ticks]];
  const timer = setInterval(() => {
    samples.push([performance.now(), globalThis.lemniskata.ticks]);
    if (samples[samples.length - 1][0] - samples[0][0] >= s * 1000) clearInterval(timer);
  }, 250);
  return true;
}, seconds);

(async () => {
  const { server, url } = await serve(site);
  const browser = await launch(engine);
  try {
    const page = await browser.newPage();
    await page.goto(url);
    const until = Date.now() + 60000;
    while (!(await page.evaluate(() => !!globalThis.lemniskata && !!document.querySelector('input')))) {
      if (Date.now() > until) throw new Error('the page did not start');
      await new Promise((r) => setTimeout(r, 100));
    }
    const loadAverage = require('os').loadavg()[0];

    const idle = [];
    for (let i = 0; i < 3; ++i) idle.push(await rate(page, 2));

    await page.evaluate(() => document.querySelector('input').focus());
    await page.type('360');
    for (let i = 0; i < 3; ++i) await page.press('Tab');
    await page.type('200');
    await page.press('Shift+Tab');
    await page.press('Shift+Tab');
    await startSampling(page, 10);
    await page.press('Space');
    await new Promise((r) => setTimeout(r, 10500));
    const samples = await page.evaluate(() => globalThis.benchSamples);
    const fine = [];
    for (let i = 1; i < samples.length; ++i) {
      const [t0, n0] = samples[i - 1], [t1, n1] = samples[i];
      fine.push([(t1 - samples[0][0]) / 1000, (n1 - n0) / (t1 - t0) * 1000]);
    }
    const drawing = [];
    for (let i = 0; i < 5; ++i) drawing.push(await rate(page, 2));

    const floor = await page.evaluate(() => new Promise((resolve) => {
      const channel = new MessageChannel();
      let n = 0, next = performance.now() + 1;
      const end = performance.now() + 2000;
      channel.port1.onmessage = () => {
        const now = performance.now();
        if (now >= next) {
          ++n;
          next = Math.max(next + 1, now);
        }
        if (now < end) channel.port2.postMessage(0);
        else resolve(n / 2);
      };
      channel.port2.postMessage(0);
    }));

    console.log(`${browser.name}, load average ${loadAverage.toFixed(2)} at the start`);
    console.log(`ticks a second idle, gate closed (3 windows of 2 s): ${idle.map((r) => r.toFixed(1)).join(', ')}`);
    console.log('ticks a second after OK, 250 ms windows (seconds after OK: rate):');
    console.log(fine.map(([t, r]) => `${t.toFixed(2)}: ${r.toFixed(0)}`).join(', '));
    console.log(`lowest 250 ms window 1-4 s after OK: ${Math.min(...fine.filter(([t]) => t > 1 && t <= 4).map(([, r]) => r)).toFixed(0)}`);
    console.log(`ticks a second while drawing, 10 s after OK on (5 windows of 2 s): ${drawing.map((r) => r.toFixed(0)).join(', ')}; median ${median(drawing).toFixed(0)}`);
    console.log(`floor: a bare MessageChannel loop paced by performance.now(), 2 s: ${floor.toFixed(0)} a second`);
  } finally {
    await browser.close();
    server.kill();
  }
})().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});

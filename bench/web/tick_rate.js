#!/usr/bin/env node
// The page's tick rate in Debian's headless Chromium, against the floor the
// page can reach: the same MessageChannel loop paced by performance.now()
// with nothing else to do. Nothing is asserted.
//
//   node bench/web/tick_rate.js [SITE]     (SITE: build-web by default)
//
// Five windows of 2 s each: ticks a second while the curve of t 360, a 200
// is drawn (the tracer then goes on drawing at the centre, so every window
// is a drawing one), and the idle rate with the gate closed.
'use strict';
const path = require('path');
const { chromium } = require(path.join(__dirname, '../../tests/web/node_modules/playwright-core'));
const { serve } = require('../../tests/web/serve');

const site = process.argv[2] || path.join(__dirname, '../../build-web');

const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

async function rate(page, seconds) {
  return page.evaluate(async (ms) => {
    const a = globalThis.lemniskata.ticks, t = performance.now();
    await new Promise((r) => setTimeout(r, ms));
    return (globalThis.lemniskata.ticks - a) / (performance.now() - t) * 1000;
  }, seconds * 1000);
}

(async () => {
  const { server, url } = await serve(site);
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  const page = await browser.newPage();
  await page.goto(url);
  await page.getByRole('textbox', { name: 'Zadejte horní hodnotu parametru t [30]' }).waitFor();
  const loadAverage = require('os').loadavg()[0];

  const idle = [];
  for (let i = 0; i < 3; ++i) idle.push(await rate(page, 2));

  await page.keyboard.type('360');
  for (let i = 0; i < 3; ++i) await page.keyboard.press('Tab');
  await page.keyboard.type('200');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Space');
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

  console.log(`Chromium ${browser.version()}, load average ${loadAverage.toFixed(2)} at the start`);
  console.log(`ticks a second while drawing (5 windows of 2 s): ${drawing.map((r) => r.toFixed(0)).join(', ')}; median ${median(drawing).toFixed(0)}`);
  console.log(`ticks a second idle, gate closed (3 windows of 2 s): ${idle.map((r) => r.toFixed(1)).join(', ')}`);
  console.log(`floor: a bare MessageChannel loop paced by performance.now(), 2 s: ${floor.toFixed(0)} a second`);
  await browser.close();
  server.kill();
})();

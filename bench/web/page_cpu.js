#!/usr/bin/env node
// What the page costs a pupil's laptop: the CPU of Chromium's renderer
// processes (headless, Debian's), side by side in one run with two plain
// pages: a blank one, and one that asks for every display frame with an
// empty requestAnimationFrame callback. For the page: before "OK", while
// the curve of t 360, a 200 is drawn (the first seconds after "OK"), once
// it is complete, and after "Nové zadání"; with the ticks it delivered a
// second. Beside them, bare loops that wait for a tick due every
// millisecond in the ways a page can. One page at a time; nothing is
// asserted.
//
//   node bench/web/page_cpu.js [SITE] [SECONDS]   (build-web, 3 s windows)
'use strict';
const path = require('path');
const { chromium } = require(path.join(__dirname, '../../tests/web/node_modules/playwright-core'));
const { serve } = require('../../tests/web/serve');

const site = process.argv[2] || path.join(__dirname, '../../build-web');
const seconds = Number(process.argv[3] || 3);
const windows = 3;
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

async function rendererCpu(cdp) {
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type === 'renderer').reduce((s, p) => s + p.cpuTime, 0);
}

async function ticks(page) {
  return page.evaluate(() => (globalThis.lemniskata ? globalThis.lemniskata.ticks : 0));
}

// Windows of `seconds`: % of one core, and ticks a second.
async function measure(cdp, page, length = seconds) {
  const cpu = [], rate = [];
  for (let w = 0; w < windows; ++w) {
    const c0 = await rendererCpu(cdp), t0 = await ticks(page), s0 = Date.now();
    await new Promise((r) => setTimeout(r, length * 1000));
    const c1 = await rendererCpu(cdp), t1 = await ticks(page), s1 = Date.now();
    cpu.push((c1 - c0) / ((s1 - s0) / 1000) * 100);
    rate.push((t1 - t0) / ((s1 - s0) / 1000));
  }
  return { cpu: median(cpu), cpuAll: cpu, rate: median(rate), rateAll: rate };
}

(async () => {
  const { server, url } = await serve(site);
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  const cdp = await browser.newBrowserCDPSession();
  const rows = [];
  const row = (what, m) => {
    rows.push([what, m.cpu.toFixed(1), m.cpuAll.map((c) => c.toFixed(1)).join(' '),
               m.rate ? `${m.rate.toFixed(0)} (${m.rateAll.map((r) => r.toFixed(0)).join(' ')})` : '-']);
  };
  const fresh = async (address) => {
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    const page = await context.newPage();
    await page.goto(address);
    return page;
  };

  let page = await fresh('data:text/html,<title>blank</title>');
  row('a blank page', await measure(cdp, page));
  await page.context().close();
  page = await fresh('data:text/html,<title>raf</title><script>requestAnimationFrame(function f() { requestAnimationFrame(f); });</script>');
  row('an empty requestAnimationFrame page', await measure(cdp, page));
  await page.context().close();

  // The ways a page without special headers can wait for a tick due every
  // millisecond, each a bare loop that counts the ticks it would deliver
  // (by performance.now(), none ahead of its time, none made up beyond a
  // frame's worth).
  const waits = {
    'MessageChannel, looking again until the tick is due':
      'const c = new MessageChannel(); c.port1.onmessage = () => { run(); c.port2.postMessage(0); }; c.port2.postMessage(0);',
    'setTimeout(0) chain': 'const f = () => { run(); setTimeout(f, 0); }; f();',
    'scheduler.postTask with a 1 ms delay':
      'const f = () => { run(); scheduler.postTask(f, { delay: 1 }); }; f();',
    'requestAnimationFrame, the ticks of the frame at once': 'const f = () => { run(); requestAnimationFrame(f); }; f();',
  };
  for (const [what, loop] of Object.entries(waits)) {
    page = await fresh('data:text/html,<title>wait</title><script>' + encodeURIComponent(
      'let due = performance.now() + 1, n = 0; globalThis.lemniskata = { get ticks() { return n; } };' +
      'function run() { const now = performance.now(); due = Math.max(due, now - 17); ' +
      'while (due <= now) { ++n; due += 1; } }' + loop) + '</script>');
    row(`bare wait: ${what}`, await measure(cdp, page));
    await page.context().close();
  }

  page = await fresh(url);
  await page.getByRole('textbox', { name: 'Zadejte horní hodnotu parametru t [30]' }).waitFor();
  row('lemniskata before "OK"', await measure(cdp, page));
  await page.keyboard.type('360');
  for (let i = 0; i < 3; ++i) await page.keyboard.press('Tab');
  await page.keyboard.type('200');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  const ok = Date.now();
  await page.keyboard.press('Space');
  // Three windows of a second: the curve's visible part is drawn in the
  // first two.
  row('lemniskata drawing (1 s windows from "OK")', await measure(cdp, page, 1));
  // The curve of t 360, a 200 is complete some 6 s after "OK"; then the
  // screen does not change any more.
  await new Promise((r) => setTimeout(r, Math.max(0, ok + 12000 - Date.now())));
  row('lemniskata, the curve complete (12 s after "OK")', await measure(cdp, page));
  await page.getByRole('button', { name: 'Nové zadání', exact: true }).click();
  row('lemniskata after "Nové zadání"', await measure(cdp, page));
  await page.context().close();

  console.log(`Chromium ${browser.version()}, headless; ${require('os').cpus().length} cores, load ${require('os').loadavg().map((l) => l.toFixed(2)).join(' ')}`);
  console.log(`renderer CPU, % of one core: median of ${windows} windows of ${seconds} s`);
  console.log('| what | CPU % | windows | ticks / s (windows) |');
  console.log('|---|---|---|---|');
  for (const r of rows) console.log(`| ${r.join(' | ')} |`);
  await browser.close();
  server.kill();
})().catch((e) => {
  console.error(e);
  process.exit(1);
});

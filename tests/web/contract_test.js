#!/usr/bin/env node
// Runs the layer's contract suite, built for the page, in Debian's headless
// Chromium: serves its folder on 127.0.0.1, prints what the suite prints,
// and ends with its exit code.
//
//   node contract_test.js FOLDER      (FOLDER holds index.html and the suite)
'use strict';
const { chromium } = require('playwright-core');
const { serve } = require('./serve');

const folder = process.argv[2];

(async () => {
  const { server, url } = await serve(folder);
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                          args: ['--no-sandbox'] });
  let code = 1;
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    page.on('console', (m) => console.log(m.text()));
    page.on('pageerror', (e) => console.log(`script error: ${e.message}`));
    await page.goto(url);
    await page.waitForFunction(() => document.documentElement.dataset.exitCode !== undefined, null,
                               { timeout: 200000, polling: 100 });
    code = Number(await page.evaluate(() => document.documentElement.dataset.exitCode));
  } finally {
    await browser.close();
    server.kill();
  }
  process.exit(code);
})().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});

#!/usr/bin/env node
// The page on the screens pupils and teachers have, emulated in Debian's
// Chromium: a phone, a tablet, an interactive whiteboard at 200 %, a
// school laptop and a small frame on a course page. On each, the whole window shows without scrolling; the
// curve of t 360, a 200 is drawn and read back from a screenshot, where no
// line may vanish when the window is scaled down and the pixels stay sharp
// where they are not; a box opens wholly inside what shows, over the
// window, also zoomed in with two fingers; and a tapped button keeps no
// hover look.
//
// And the same picture every time: t 360, a 200 drawn on eight openings
// of the page with two busy loops beside the browser; each time the canvas must show
// what the program holds, and what the Linux program shows
// (LINUX_PROGRAM, SCREEN_PROBE and FAILED_SCREENS as for tests/e2e).
//
//   node screens_test.js SITE [CASE...]       (SHOTS=DIR keeps the screenshots)
'use strict';
const { chromium } = require('playwright-core');
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('./serve');
const { Deadline, Failure, check, until } = require('./checks');

const site = process.argv[2];
const only = process.argv.slice(3);
const TPrompt = 'Zadejte horní hodnotu parametru t [30]';
const APrompt = 'Zadejte a [200]';
const W = 545, H = 577;

const screens = {
  phone: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  tablet: { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  whiteboard: { viewport: { width: 960, height: 470 }, deviceScaleFactor: 2 },
  laptop: { viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 },
  // A small frame on a plain screen (a course page that embeds the
  // program): the window at 0.41, where a pixel of the drawing gets less
  // than half a device pixel.
  small_frame: { viewport: { width: 400, height: 300 }, deviceScaleFactor: 1 },
};



const inside = (r, v, slack = 0.5) =>
  r.left >= v.left - slack && r.top >= v.top - slack && r.right <= v.right + slack && r.bottom <= v.bottom + slack;
const show = (r) => `[${[r.left, r.top, r.right, r.bottom].map((x) => x.toFixed(1)).join(', ')}]`;

// Where things are, in the layout viewport's coordinates: the window, the
// drawing area, the open box, and the part of the page that shows.
function geometry(page) {
  return page.evaluate(() => {
    const rect = (e) => {
      if (!e) return null;
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    };
    const v = window.visualViewport;
    return {
      form: rect(document.querySelector('.lk-form')),
      area: rect(document.querySelector('canvas')),
      box: rect(document.querySelector('dialog[open]')),
      view: { left: v.offsetLeft, top: v.offsetTop, right: v.offsetLeft + v.width, bottom: v.offsetTop + v.height },
      scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
      layout: [document.documentElement.clientWidth, document.documentElement.clientHeight],
      rendering: getComputedStyle(document.querySelector('canvas')).imageRendering,
    };
  });
}

// What the page shows and what the program holds, read in one call while
// the program waits: the canvas's pixels (through a copy, which leaves the
// page's own canvas as the page uses it) and the bitmap's, RGB; null while
// there is no picture yet.
async function pictures(page) {
  const [shown, held] = await page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    const rgb = globalThis.lemniskata.picture();
    if (!canvas.width || !rgb) return [null, null];
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d', { willReadFrequently: true });
    context.drawImage(canvas, 0, 0);
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let a = '', b = '';
    for (let i = 0; i < data.length / 4; ++i) {
      a += String.fromCharCode(data[4 * i], data[4 * i + 1], data[4 * i + 2]);
      b += String.fromCharCode(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    }
    return [btoa(a), btoa(b)];
  });
  return { shown: shown && Buffer.from(shown, 'base64'), held: held && Buffer.from(held, 'base64') };
}

// The drawing area as the screen shows it, in device pixels, RGBA.
async function screenArea(page, area, scale) {
  const png = await page.screenshot({ clip: { x: area.left, y: area.top, width: area.right - area.left,
                                              height: area.bottom - area.top } });
  return page.evaluate(async ({ b64, scale }) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const context = c.getContext('2d', { willReadFrequently: true });
    context.drawImage(img, 0, 0);
    const data = context.getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < data.length; ++i) s += String.fromCharCode(data[i]);
    return { width: c.width, height: c.height, b64: btoa(s) };
  }, { b64: png.toString('base64'), scale });
}

async function typeAndDraw(page, t, a) {
  await page.getByRole('textbox', { name: TPrompt }).fill(t);
  await page.getByRole('textbox', { name: APrompt }).fill(a);
  await page.getByRole('button', { name: 'OK', exact: true }).focus();
  await page.keyboard.press('Space');
}

function firstDifference(a, b) {
  if (!a) return 'no picture yet';
  for (let i = 0; i < Math.min(a.length, b.length); i += 3)
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      const hex = (p, j) => ((p[j] << 16) | (p[j + 1] << 8) | p[j + 2]).toString(16).padStart(6, '0');
      return `pixel ${(i / 3) % W},${Math.floor(i / 3 / W)}: ${hex(a, i)} against ${hex(b, i)}`;
    }
  return a.length === b.length ? null : `${a.length} bytes against ${b.length}`;
}

async function samePictureUnderLoad(browser, url) {
  const { LINUX_PROGRAM, SCREEN_PROBE, FAILED_SCREENS } = process.env;
  check(LINUX_PROGRAM && SCREEN_PROBE && FAILED_SCREENS, 'LINUX_PROGRAM, SCREEN_PROBE and FAILED_SCREENS are set');
  const busy = [0, 1].map(() => spawn(process.execPath, ['-e', 'for (;;) {}'], { stdio: 'ignore' }));
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lemniskata-web-'));
  const linux = spawn('bash', [path.join(__dirname, 'linux_reference.sh'), dir],
                      { env: { ...process.env, PROGRAM: LINUX_PROGRAM }, stdio: ['ignore', 'inherit', 'inherit'],
                        detached: true });
  let ended = null;
  linux.on('exit', (code) => { ended = code; });
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.getByRole('textbox', { name: TPrompt }).waitFor({ timeout: Deadline });
    const reference = path.join(dir, 'linux.rgb');
    await until('the Linux program\'s picture', () => {
      check(ended === null || fs.existsSync(reference), `the Linux program's case ended with ${ended}`);
      return fs.existsSync(reference);
    }, 120000);
    for (let round = 1; round <= 8; ++round) {
      // The page opened again each time: a curve from t = -70, as the Linux
      // program's ("Nové zadání" would start the next one from -90).
      if (round > 1) {
        await page.reload();
        await page.getByRole('textbox', { name: TPrompt }).waitFor({ timeout: Deadline });
      }
      const before = await page.evaluate(() => globalThis.lemniskata.ticks);
      await typeAndDraw(page, '360', '200');
      // The curve's last pixel changes at about tick 3,100 and a second of
      // ticks that change nothing follows; from then on nothing changes, on
      // the page and on the Linux program's screen, which is read again and
      // again.
      await until(`round ${round}: the curve at rest`, async () =>
        (await page.evaluate(() => globalThis.lemniskata.ticks)) - before > 4200, 120000);
      let last = '';
      await until(`round ${round}: the canvas as the Linux program's`, async () => {
        last = firstDifference((await pictures(page)).shown, fs.readFileSync(reference));
        return !last;
      }, 120000).catch((e) => { throw new Failure(`${e.message}; ${last}`); });
      const { shown, held } = await pictures(page);
      const differs = firstDifference(shown, held);
      check(!differs, `round ${round}: the canvas against what the program holds: ${differs}`);
    }
  } finally {
    await context.close();
    busy.forEach((b) => b.kill());
    fs.writeFileSync(path.join(dir, 'stop'), '');
    await until('the Linux program\'s case to end', async () => ended !== null, 30000).catch(() => {
      try { process.kill(-linux.pid); } catch (e) { /* gone */ }
    });
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function run(browser, url, name, screen) {
  const context = await browser.newContext(screen);
  const page = await context.newPage();
  const said = [];
  page.on('console', (m) => said.push(`console.${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => said.push(`script error: ${e.message}`));
  try {
    await page.goto(url);
    await page.getByRole('textbox', { name: TPrompt }).waitFor({ timeout: Deadline });

    // The whole window, and no more, on the page.
    let g = await geometry(page);
    const layout = { left: 0, top: 0, right: g.layout[0], bottom: g.layout[1] };
    check(inside(g.form, layout), `the window ${show(g.form)} inside the page ${show(layout)}`);
    check(g.scroll[0] <= g.layout[0] && g.scroll[1] <= g.layout[1],
          `nothing to scroll: ${g.scroll.join(' x ')} in ${g.layout.join(' x ')}`);
    const scale = (g.area.right - g.area.left) / W;
    if (name === 'laptop')
      check(scale === 1 && g.area.left === 432 && g.area.top === 40, `the laptop's window unscaled: ${show(g.area)}`);
    else
      check(scale < 1, `the ${name}'s window scaled down: ${scale}`);
    const device = scale * screen.deviceScaleFactor;
    check(g.rendering === (device >= 1 ? 'pixelated' : 'auto'),
          `image-rendering "${g.rendering}" at ${device.toFixed(2)} device pixels a pixel`);

    // The curve, once complete, read back from the screen.
    await typeAndDraw(page, '360', '200');
    let mine = null;
    await until('the curve complete and still', async () => {
      const now = (await pictures(page)).held;
      if (!now) return false;
      const same = mine && Buffer.compare(now, mine) === 0;
      mine = now;
      let black = 0;
      for (let i = 0; i < now.length; i += 3) if (!now[i] && !now[i + 1] && !now[i + 2]) ++black;
      return same && black > 1000 && (await page.evaluate(() => globalThis.lemniskata.ticks)) > 3300;
    }, 120000);
    g = await geometry(page);
    const shot = await screenArea(page, g.area, scale);
    const px = Buffer.from(shot.b64, 'base64');
    if (process.env.SHOTS) {
      fs.mkdirSync(process.env.SHOTS, { recursive: true });
      await page.screenshot({ path: path.join(process.env.SHOTS, `${name}.png`) });
    }
    const k = shot.width / W;  // device pixels a pixel of the drawing
    let vanished = 0, blurred = 0, firstVanished = '';
    const colours = new Set([0xffffff, 0x000000, 0xffff00]);
    for (let y = 0; y < H; ++y) {
      for (let x = 0; x < W; ++x) {
        const i = (y * W + x) * 3;
        const black = !mine[i] && !mine[i + 1] && !mine[i + 2];
        if (!black) continue;
        // The device pixels this pixel covers, and one more each side: the
        // window's place is rounded to device pixels.
        const x0 = Math.floor(x * k) - 1, x1 = Math.ceil((x + 1) * k) + 1;
        const y0 = Math.floor(y * k) - 1, y1 = Math.ceil((y + 1) * k) + 1;
        let darkest = 255;
        for (let v = Math.max(y0, 0); v < Math.min(y1, shot.height); ++v)
          for (let u = Math.max(x0, 0); u < Math.min(x1, shot.width); ++u) {
            const j = (v * shot.width + u) * 4;
            darkest = Math.min(darkest, (px[j] + px[j + 1] + px[j + 2]) / 3);
          }
        if (darkest > 160) {
          if (!vanished) firstVanished = `${x},${y} (${darkest.toFixed(0)})`;
          ++vanished;
        }
      }
    }
    // The outermost device pixels may be shared with the page around the
    // area, where its place is not a whole device pixel.
    for (let v = 1; v < shot.height - 1; ++v)
      for (let u = 1; u < shot.width - 1; ++u) {
        const j = (v * shot.width + u) * 4;
        if (!colours.has((px[j] << 16) | (px[j + 1] << 8) | px[j + 2])) ++blurred;
      }
    check(!vanished, `${vanished} black pixels of the curve gone light on the screen, the first at ${firstVanished}`);
    if (device >= 1)
      check(!blurred, `${blurred} of ${px.length / 4} device pixels blurred where the drawing is not scaled down`);

    // A box over the window, wholly inside what shows; then zoomed in with
    // two fingers, on the phone and the tablet, at the window's corner.
    const boxes = [['as it opens', null]];
    if (screen.hasTouch) boxes.push(['zoomed in three times', 3]);
    for (const [how, zoom] of boxes) {
      if (zoom) {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: zoom });
        await page.evaluate(() => window.scrollTo(10000, 10000));
        await until('the zoom', async () => (await geometry(page)).view.right - (await geometry(page)).view.left <
          (await geometry(page)).layout[0] / 2);
      }
      await page.getByRole('textbox', { name: TPrompt }).fill('abc');
      await page.getByRole('button', { name: 'OK', exact: true }).focus();
      await page.keyboard.press('Space');
      await page.getByRole('dialog').waitFor({ timeout: Deadline });
      g = await geometry(page);
      check(inside(g.box, g.view), `${how}: the box ${show(g.box)} inside what shows ${show(g.view)}`);
      const cx = (g.box.left + g.box.right) / 2, cy = (g.box.top + g.box.bottom) / 2;
      check(cx >= g.form.left && cx <= g.form.right && cy >= g.form.top && cy <= g.form.bottom,
            `${how}: the box ${show(g.box)} over the window ${show(g.form)}`);
      if (process.env.SHOTS) await page.screenshot({ path: path.join(process.env.SHOTS, `${name}-box${zoom ? '-zoomed' : ''}.png`) });
      await page.keyboard.press('Enter');
      await page.getByRole('dialog').waitFor({ state: 'detached', timeout: Deadline });
    }

    // A tapped or clicked button looks as it did, once the finger is gone.
    const ok = page.getByRole('button', { name: 'Nové zadání', exact: true });
    const look = () => ok.evaluate((b) => getComputedStyle(b).backgroundColor);
    await page.getByRole('button', { name: 'Konec', exact: true }).focus();
    const before = await look();
    if (screen.hasTouch) await ok.tap();
    else await ok.click();
    await until('the area hidden', async () => !(await page.evaluate(() => !!document.querySelector('canvas').offsetParent)));
    if (screen.hasTouch) check((await look()) === before, `a tapped button keeps a hover look: ${await look()}, was ${before}`);

    check(!said.length, `what the page said: ${said.join('\n')}`);
  } finally {
    await context.close();
  }
}

async function main() {
  check(site && fs.existsSync(path.join(site, 'index.html')), `no page in "${site}"`);
  const { server, url } = await serve(site);
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                          args: ['--no-sandbox'] });
  let failed = 0;
  try {
    const cases = Object.entries(screens).map(([name, screen]) => [name, () => run(browser, url, name, screen)]);
    cases.push(['same_picture_under_load', () => samePictureUnderLoad(browser, url)]);
    for (const [name, runCase] of cases) {
      if (only.length && !only.includes(name)) continue;
      try {
        await runCase();
        console.log(`PASS ${name}`);
      } catch (e) {
        ++failed;
        console.log(`FAIL ${name}: ${e instanceof Failure ? e.message : e.stack}`);
      }
    }
  } finally {
    await browser.close();
    server.kill();
  }
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});

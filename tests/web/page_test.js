#!/usr/bin/env node
// The page in Debian's Chromium, headless, driven as a user drives it: the
// controls found by role and accessible name, keys typed and pressed, the
// canvas's pixels and the boxes' texts read back. The folder is served on
// 127.0.0.1 by Python's plain static server.
//
//   node page_test.js SITE [CASE...]
//
// LINUX_PROGRAM, SCREEN_PROBE and FAILED_SCREENS (as for tests/e2e) let the
// drawing be compared with the Linux program's; without them that case
// fails. Every wait has a deadline; nothing waits for a set time.
'use strict';
const { chromium } = require('playwright-core');
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('./serve');

const site = process.argv[2];
const only = process.argv.slice(3);
const Chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const Deadline = 60000;

const TPrompt = 'Zadejte horní hodnotu parametru t [30]';  // names are compared with blanks collapsed
const APrompt = 'Zadejte a [200]';
const TMessage = 't musí být číslo. Stiskněte tlačítko Nové zadání a zadejte znovu.';
const AMessage = 'a musí být celé číslo. Stiskněte tlačítko Nové zadání a zadejte znovu.';
const Overflow = 'Floating point overflow.';
const W = 545, H = 577;

class Failure extends Error {}
function check(condition, what) {
  if (!condition) throw new Failure(what);
}
function equal(actual, expected, what) {
  check(actual === expected, `${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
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

// A page of its own for each case, with everything it says on the console.
async function open(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  page.said = [];
  page.on('console', (m) => page.said.push(`console.${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => page.said.push(`script error: ${e.message}`));
  await page.goto(url);
  await page.getByRole('textbox', { name: TPrompt }).waitFor({ timeout: Deadline });
  return page;
}

const tField = (page) => page.getByRole('textbox', { name: TPrompt });
const aField = (page) => page.getByRole('textbox', { name: APrompt });
const button = (page, name) => page.getByRole('button', { name, exact: true });
const area = (page) => page.getByRole('img', { name: 'Kreslicí plocha', includeHidden: true });
const box = (page, caption) => page.getByRole('dialog', { name: caption, exact: true });

// The accessible name of the control that has the focus.
async function focused(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    if (!e || e === document.body) return '(none)';
    if (e.labels && e.labels.length) return e.labels[0].textContent.replace(/\s+/g, ' ').trim();
    return e.textContent.trim();
  });
}

async function ticks(page) { return page.evaluate(() => globalThis.lemniskata.ticks); }

// The drawing area's pixels as 0xRRGGBB, or null while it has no picture.
async function pixels(page) {
  const b64 = await area(page).evaluate((canvas) => {
    if (!canvas.width) return null;
    // Read through a copy, which leaves the page's own canvas as the page uses it.
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d', { willReadFrequently: true });
    context.drawImage(canvas, 0, 0);
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let s = '';
    for (let i = 0; i < data.length; i += 4) s += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    return btoa(s);
  });
  if (b64 === null) return null;
  const raw = Buffer.from(b64, 'base64');
  return { raw, at: (x, y) => raw.readUIntBE((y * W + x) * 3, 3) };
}

async function visible(page) { return area(page).isVisible(); }

// The canvas takes a change within a display frame of it, so the state is
// waited for; on the deadline the last difference is what fails.
async function expectAxes(page, drawn) {
  const want = [];
  for (const [x, y] of [[10, 288], [534, 288], [272, 10], [272, 576]]) want.push([x, y, drawn ? 0xffff00 : 0xffffff]);
  for (const [x, y] of [[9, 288], [535, 288], [272, 9]]) want.push([x, y, 0xffffff]);
  let last = 'the drawing area has no picture';
  const holds = async () => {
    const p = await pixels(page);
    if (!p) return false;
    for (const [x, y, colour] of want) {
      if (p.at(x, y) !== colour) {
        last = `pixel ${x},${y}: "${p.at(x, y).toString(16)}", expected "${colour.toString(16)}"`;
        return false;
      }
    }
    return true;
  };
  await until(drawn ? 'the axes' : 'a white area', holds).catch((e) => {
    throw new Failure(`${e.message}; ${last}`);
  });
}

function blackCount(p) {
  let n = 0;
  for (let i = 0; i < p.raw.length; i += 3) if (!p.raw[i] && !p.raw[i + 1] && !p.raw[i + 2]) ++n;
  return n;
}

// Types into a field as a user does: a click, the old text selected and
// typed over.
async function typeInto(page, field, text) {
  await field.click();
  await page.keyboard.press('Control+A');
  if (text) await page.keyboard.type(text);
  else await page.keyboard.press('Delete');
}

// The box captioned CAPTION is up, with TEXT; answered with KEY, it goes.
async function answerBox(page, caption, text, key) {
  const dialog = box(page, caption);
  await dialog.waitFor({ timeout: Deadline });
  equal(await dialog.locator('.lk-box-text').textContent(), text, `text of the box "${caption}"`);
  await page.keyboard.press(key);
  await dialog.waitFor({ state: 'detached', timeout: Deadline });
}

async function drawByKeyboard(page, t, a) {
  await page.keyboard.type(t);
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.type(a);
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Space');
}

const cases = {
  // The window at start: its caption, texts and names, the caret in the t
  // field, the area without a picture, and the tab chain round and back.
  async start(page) {
    equal(await page.title(), 'Bernoulliova lemniskáta', 'title');
    await until('the focus in the t field', async () => (await focused(page)) === TPrompt);
    for (const text of ['Rovnice smyčky Bernoulliovy lemniskáty jsou dány parametricky',
                        'x = at(1 + t^2)/(1 + t^4),', 'y = at(1 - t^2)/(1 + t^4)',
                        'Hodnoty uvedené v hranatých závorkách jsou pouze doporučené pro první kreslení.',
                        'Zadejte horní hodnotu parametru  t [30] '])
      check(await page.evaluate((t) => [...document.querySelectorAll('.lk-label')].some((e) => e.textContent === t), text),
            `a label "${text}"`);
    check(await page.getByRole('group', { name: 'Pohyb po Bernoulliově lemniskátě' }).isVisible(), 'the group box');
    check(await visible(page), 'the drawing area is there');
    equal(await pixels(page), null, 'the drawing area before its first use');
    const box = await area(page).boundingBox();
    equal(JSON.stringify([box.x, box.y, box.width, box.height]), JSON.stringify([432, 40, 545, 577]), 'area bounds');
    const chain = [];
    for (let i = 0; i < 5; ++i) {
      await page.keyboard.press('Tab');
      chain.push(await focused(page));
    }
    equal(chain.join(' | '), ['OK', 'Nové zadání', APrompt, 'Konec', TPrompt].join(' | '), 'Tab');
    await page.keyboard.press('Shift+Tab');
    equal(await focused(page), 'Konec', 'Shift+Tab from the t field');
    // A click on a prompt leaves the focus where it is.
    await page.locator('label', { hasText: 'Zadejte a [200]' }).click();
    equal(await focused(page), 'Konec', 'focus after a click on the prompt of a');
    check(await ticks(page) > 0, 'the timer ticks');
  },

  // t 360, a 200 by keyboard: the drawing area is the Linux program's, pixel
  // for pixel, once the curve is complete.
  async same_pixels_as_linux(page) {
    const { LINUX_PROGRAM, SCREEN_PROBE, FAILED_SCREENS } = process.env;
    check(LINUX_PROGRAM && SCREEN_PROBE && FAILED_SCREENS, 'LINUX_PROGRAM, SCREEN_PROBE and FAILED_SCREENS are set');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lemniskata-web-'));
    const linux = spawn('bash', [path.join(__dirname, 'linux_reference.sh'), dir],
                        { env: { ...process.env, PROGRAM: LINUX_PROGRAM }, stdio: ['ignore', 'inherit', 'inherit'],
                          detached: true });
    let ended = null;
    linux.on('exit', (code) => { ended = code; });
    try {
      await until('the focus in the t field', async () => (await focused(page)) === TPrompt);
      await drawByKeyboard(page, '360', '200');
      const reference = path.join(dir, 'linux.rgb');
      await until('the Linux program\'s drawing area to match', async () => {
        check(ended === null || fs.existsSync(reference), `the Linux program's case ended with ${ended}`);
        if (!fs.existsSync(reference)) return false;
        const mine = await pixels(page);
        return blackCount(mine) > 1000 && Buffer.compare(fs.readFileSync(reference), mine.raw) === 0;
      }, 120000);
    } finally {
      fs.writeFileSync(path.join(dir, 'stop'), '');
      await until('the Linux program\'s case to end', async () => ended !== null, 30000).catch(() => {
        try { process.kill(-linux.pid); } catch (e) { /* gone */ }
      });
      fs.rmSync(dir, { recursive: true, force: true });
    }
  },

  // The three boxes: captions, texts, icons, keys; the focus back on "OK".
  async boxes(page) {
    await typeInto(page, tField(page), 'abc');
    await typeInto(page, aField(page), '200');
    await button(page, 'OK').focus();
    await page.keyboard.press('Space');
    await box(page, 'lemniskata').waitFor();
    equal(await box(page, 'lemniskata').locator('.lk-icon').count(), 0, 'icons of the t message');
    equal(await box(page, 'lemniskata').getByRole('button', { name: 'OK' }).evaluate((b) => b === document.activeElement),
          true, 'OK focused in the box');
    await answerBox(page, 'lemniskata', TMessage, 'Enter');
    await until('the focus back on "OK"', async () => (await focused(page)) === 'OK');

    await typeInto(page, tField(page), '30');
    await typeInto(page, aField(page), '200.0');
    await button(page, 'OK').click();
    await answerBox(page, 'lemniskata', AMessage, 'Escape');

    await typeInto(page, tField(page), '1e400');
    await button(page, 'OK').click();
    await box(page, 'lemniskata').locator('.lk-icon-stop').waitFor();
    await answerBox(page, 'lemniskata', Overflow, 'Enter');

    await button(page, 'Konec').click();
    await box(page, 'Confirm').locator('.lk-icon-question').waitFor();
    equal(JSON.stringify(await box(page, 'Confirm').getByRole('button').allTextContents()),
          JSON.stringify(['×', 'Yes', 'No']), 'buttons of the question');
    await answerBox(page, 'Confirm', 'Opravdu chcete skončit?', 'Escape');
    await until('the focus back on "Konec"', async () => (await focused(page)) === 'Konec');
  },

  // "Konec": N keeps the program, and the curve went on behind the question;
  // Y ends it, and the page says so with no control left.
  async konec(page) {
    await until('the focus in the t field', async () => (await focused(page)) === TPrompt);
    await drawByKeyboard(page, '30', '200');
    await until('the curve', async () => blackCount(await pixels(page)) > 0);
    await button(page, 'Konec').focus();
    await page.keyboard.press('Enter');
    await box(page, 'Confirm').waitFor();
    const before = await pixels(page);
    const ticksBefore = await ticks(page);
    await until('ticks while the question is open', async () => (await ticks(page)) > ticksBefore + 50);
    await until('the curve growing behind the question', async () => blackCount(await pixels(page)) > blackCount(before));
    await answerBox(page, 'Confirm', 'Opravdu chcete skončit?', 'n');
    equal(await focused(page), 'Konec', 'focus after No');
    await page.keyboard.press('Enter');
    await answerBox(page, 'Confirm', 'Opravdu chcete skončit?', 'y');
    await page.getByRole('status').waitFor();
    equal(await page.getByRole('status').textContent(),
          'Program lemniskata skončil. Znovu jej spustíte obnovením stránky.', 'the note of the end');
    equal(await page.getByRole('button').count(), 0, 'buttons left');
    equal(await page.getByRole('textbox').count(), 0, 'fields left');
    equal(await page.evaluate(() => document.documentElement.dataset.exitCode), '0', 'exit code');
    const after = await ticks(page);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    equal(await page.getByRole('dialog').count(), 0, 'boxes after the end');
    equal(await ticks(page), after, 'ticks after the end');
  },

  // "Nové zadání" while the curve is drawn: empty fields, the caret in the t
  // field, a white hidden area that stays white; "OK" then shows only the
  // new axes and the new curve.
  async new_input_while_drawing(page) {
    await until('the focus in the t field', async () => (await focused(page)) === TPrompt);
    await drawByKeyboard(page, '30', '200');
    await until('the curve', async () => blackCount(await pixels(page)) > 20);
    await button(page, 'Nové zadání').click();
    await until('the area hidden', async () => !(await visible(page)));
    equal(await tField(page).inputValue(), '', 't field');
    equal(await aField(page).inputValue(), '', 'a field');
    equal(await focused(page), TPrompt, 'focus');
    const white = (p) => p.raw.every((v) => v === 255);
    await until('the area white', async () => white(await pixels(page)));
    const t0 = await ticks(page);
    await until('more ticks', async () => (await ticks(page)) > t0 + 100);
    check(white(await pixels(page)), 'the area is still white');
    await page.keyboard.type('30');
    await typeInto(page, aField(page), '200');
    await button(page, 'OK').click();
    await until('the area shown', () => visible(page));
    await expectAxes(page, true);
    await until('the new curve', async () => blackCount(await pixels(page)) > 20);
  },

  // One press of "OK" for each row, from a hidden white area after "Nové
  // zadání": what the user sees, the box with its text or the area with its
  // axes.
  async entry_table(page) {
    const rows = [
      // accepted
      ['30', '200', true, null], [' 30', '200', true, null], ['1e2', '200', true, null],
      ['-30', '200', true, null], ['.', '200', true, null], ['1e6000', '200', true, null],
      ['0e6000', '200', true, null], ['30', '$C8', true, null], ['30', 'x1F', true, null],
      ['30', '0x10', true, null], ['30', '-2147483648', true, null],
      // t rejected
      ['', '200', false, TMessage], ['abc', '200', false, TMessage], ['30 ', '200', false, TMessage],
      ['12,5', '200', false, TMessage], ['-12.5x', '200', false, TMessage],
      // a rejected
      ['30', '200.0', false, AMessage], ['30', '2147483648', false, AMessage], ['30', '', false, AMessage],
      // too large for a double
      ['1e400', '5', false, Overflow], ['-1e400', '', false, Overflow],
    ];
    for (const [t, a, shown, message] of rows) {
      const row = `t "${t}", a "${a}"`;
      try {
        await button(page, 'Nové zadání').click();
        await until('the area hidden', async () => !(await visible(page)));
        await typeInto(page, tField(page), t);
        await typeInto(page, aField(page), a);
        await button(page, 'OK').click();
        if (message) {
          await box(page, 'lemniskata').waitFor();
          equal(await box(page, 'lemniskata').locator('.lk-icon-stop').count(), message === Overflow ? 1 : 0, 'stop icon');
          await answerBox(page, 'lemniskata', message, 'Enter');
        } else {
          await until('the area shown', () => visible(page));
        }
        equal(await visible(page), shown, 'area shown');
        await expectAxes(page, shown);
        equal(await tField(page).inputValue(), t, 't field afterwards');
      } catch (e) {
        e.message = `${row}: ${e.message}`;
        throw e;
      }
    }
  },
};

// Cases on a copy of the folder with a file missing, as a half-finished
// upload to a school's web space leaves it: the page says, once, that the
// program did not start, and shows no window. A missing wasm fails twice
// over (the streaming fetch, then the fallback fetch), and the second
// failure ends as a script error; the note is counted after that.
const brokenSites = {
  async missing_script(browser) { await notStarted(browser, 'lemniskata.js', () => true); },
  async missing_wasm(browser) {
    await notStarted(browser, 'lemniskata.wasm', (errors) => errors.some((e) => /Aborted/.test(e)));
  },
};

async function notStarted(browser, missing, givenUp) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'lemniskata-site-'));
  fs.cpSync(site, copy, { recursive: true });
  fs.rmSync(path.join(copy, missing));
  const { server, url } = await serve(copy);
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(url);
    await page.getByRole('alert').first().waitFor({ timeout: Deadline });
    await until('the program to give up', async () => givenUp(errors));
    equal(JSON.stringify(await page.getByRole('alert').allTextContents()),
          JSON.stringify(['lemniskata se nespustila.']), 'the notes');
    equal(await page.getByRole('textbox').count(), 0, 'fields');
    equal(await page.getByRole('button').count(), 0, 'buttons');
  } finally {
    await context.close();
    server.kill();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

async function main() {
  check(site && fs.existsSync(path.join(site, 'index.html')), `no page in "${site}"`);
  const { server, url } = await serve(site);
  const browser = await chromium.launch({ executablePath: Chromium, args: ['--no-sandbox'] });
  let failed = 0;
  try {
    for (const [name, run] of Object.entries(cases)) {
      if (only.length && !only.includes(name)) continue;
      const page = await open(browser, url);
      try {
        await run(page);
        // Nothing on the console, no script error, in normal use.
        equal(page.said.join('\n'), '', 'what the page said');
        console.log(`PASS ${name}`);
      } catch (e) {
        ++failed;
        console.log(`FAIL ${name}: ${e instanceof Failure ? e.message : e.stack}`);
        if (page.said.length) console.log(page.said.join('\n'));
      }
      await page.context().close();
    }
    for (const [name, run] of Object.entries(brokenSites)) {
      if (only.length && !only.includes(name)) continue;
      try {
        await run(browser);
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

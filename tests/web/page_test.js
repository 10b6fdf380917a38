#!/usr/bin/env node
// The page in a browser, driven as a user drives it: the controls found by
// role and name, clicked where they are on the screen, keys typed and
// pressed, the canvas's pixels and the boxes' texts read back. The cases are
// written once and run in Chromium, Firefox and WebKit (engines.js), each
// case in a browser of its own. The folder is served on 127.0.0.1 by
// Python's plain static server.
//
//   node page_test.js ENGINE SITE [CASE...]     (ENGINE: chromium, firefox or webkit)
//
// LINUX_PROGRAM, SCREEN_PROBE and FAILED_SCREENS (as for tests/e2e) let the
// drawing be compared with the Linux program's; without them that case
// fails. Every wait has a deadline; nothing waits for a set time.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');
const { launch } = require('./engines');
const { serve } = require('./serve');
const { Deadline, Failure, check, until } = require('./checks');

const engine = process.argv[2];
const site = process.argv[3];
const only = process.argv.slice(4);

const TPrompt = 'Zadejte horní hodnotu parametru t [30]';  // names are compared with blanks collapsed
const APrompt = 'Zadejte a [200]';
const TMessage = 't musí být číslo. Stiskněte tlačítko Nové zadání a zadejte znovu.';
const AMessage = 'a musí být celé číslo. Stiskněte tlačítko Nové zadání a zadejte znovu.';
const Overflow = 'Floating point overflow.';
const Area = 'Kreslicí plocha';
const W = 545, H = 577;

function equal(actual, expected, what) {
  check(actual === expected, `${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
}

// The page's elements by role and accessible name, as a user names them:
// fields by their prompts, buttons by their texts, boxes by their captions.
// Buttons are looked for in the box NAMED `box`, or outside the boxes. Only
// what is shown counts, except for the drawing area (`hidden` too).
// Installed in the page as testFind(role, name, box, hidden).
function installFind() {
  const text = (e) => (e ? e.textContent.replace(/\s+/g, ' ').trim() : '');
  const shown = (e) => e.isConnected && e.getClientRects().length > 0;
  const nameOf = (e) => {
    if (e.getAttribute('aria-label')) return e.getAttribute('aria-label');
    if (e.getAttribute('aria-labelledby')) return text(document.getElementById(e.getAttribute('aria-labelledby')));
    if (e.labels && e.labels.length) return text(e.labels[0]);
    return text(e);
  };
  const boxNamed = (name) => [...document.querySelectorAll('dialog[open]')].find((d) => nameOf(d) === name) || null;
  globalThis.testFind = (role, name, box, hidden) => {
    let all;
    if (role === 'dialog') return boxNamed(name);
    if (role === 'textbox') all = document.querySelectorAll('input');
    else if (role === 'img') all = document.querySelectorAll('[role=img]');
    else if (role === 'group') all = document.querySelectorAll('[role=group]');
    else if (role === 'label') return [...document.querySelectorAll('label')].find((e) => text(e) === name) || null;
    else if (role === 'button') {
      const scope = box ? boxNamed(box) : document;
      if (!scope) return null;
      all = [...scope.querySelectorAll('button')].filter((b) => box || !b.closest('dialog'));
    }
    return [...all].find((e) => (hidden || shown(e)) && nameOf(e) === name) || null;
  };
}

// A page of the engine's, at URL, with the finder.
async function visit(browser, url, options) {
  const page = await browser.newPage(options);
  await page.goto(url);
  await page.evaluate(installFind);
  return page;
}

// The site's page, its window up.
async function open(browser, url) {
  const page = await visit(browser, url);
  await until('the t field', () => exists(page, 'textbox', TPrompt));
  return page;
}

const exists = (page, role, name, box) =>
  page.evaluate((r, n, b) => !!globalThis.testFind(r, n, b), role, name, box || null);

// A click at the middle of the element, scrolled into view, as a user clicks.
async function click(page, role, name, box) {
  const at = await until(`the ${role} "${name}"`, () => page.evaluate((r, n, b) => {
    const e = globalThis.testFind(r, n, b);
    if (!e || e.disabled) return null;
    e.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    const rect = e.getBoundingClientRect();
    return [rect.left + rect.width / 2, rect.top + rect.height / 2];
  }, role, name, box || null));
  await page.click(at[0], at[1]);
}

async function focus(page, role, name) {
  await page.evaluate((r, n) => globalThis.testFind(r, n).focus(), role, name);
}

const value = (page, name) => page.evaluate((n) => globalThis.testFind('textbox', n).value, name);

// The accessible name of the control that has the focus.
async function focused(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    if (!e || e === document.body) return '(none)';
    if (e.labels && e.labels.length) return e.labels[0].textContent.replace(/\s+/g, ' ').trim();
    if (e.classList.contains('lk-form')) return '(the window)';
    return e.textContent.trim();
  });
}

async function ticks(page) { return page.evaluate(() => globalThis.lemniskata.ticks); }

// The drawing area's pixels as 0xRRGGBB, or null while it has no picture.
async function pixels(page) {
  const b64 = await page.evaluate((name) => {
    const canvas = globalThis.testFind('img', name, null, true);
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
  }, Area);
  if (b64 === null) return null;
  const raw = Buffer.from(b64, 'base64');
  return { raw, at: (x, y) => raw.readUIntBE((y * W + x) * 3, 3) };
}

async function visible(page) { return exists(page, 'img', Area); }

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

// The black pixels of the area: none while it has no picture.
function blackCount(p) {
  if (!p) return 0;
  let n = 0;
  for (let i = 0; i < p.raw.length; i += 3) if (!p.raw[i] && !p.raw[i + 1] && !p.raw[i + 2]) ++n;
  return n;
}

// Types into a field as a user does: a click, the old text selected and
// typed over.
async function typeInto(page, name, text) {
  await click(page, 'textbox', name);
  await page.press('Control+A');
  if (text) await page.type(text);
  else await page.press('Delete');
}

const boxText = (page, caption) => page.evaluate((c) => {
  const d = globalThis.testFind('dialog', c);
  return d ? d.querySelector('.lk-box-text').textContent : null;
}, caption);

const boxGone = (page, caption) => until(`the box "${caption}" to go`, async () => !(await exists(page, 'dialog', caption)));

// The box captioned CAPTION is up, with TEXT; answered with KEY, it goes.
async function answerBox(page, caption, text, key) {
  equal(await until(`the box "${caption}"`, () => boxText(page, caption)), text, `text of the box "${caption}"`);
  await page.press(key);
  await boxGone(page, caption);
}

async function drawByKeyboard(page, t, a) {
  await page.type(t);
  await page.press('Tab');
  await page.press('Tab');
  await page.press('Tab');
  await page.type(a);
  await page.press('Shift+Tab');
  await page.press('Shift+Tab');
  await page.press('Space');
}

const cases = {
  // The window at start: its caption, texts and names, the caret in the t
  // field, the area without a picture, and the tab chain round and back.
  async start(t) {
    const page = await t.open();
    equal(await page.evaluate(() => document.title), 'Bernoulliova lemniskáta', 'title');
    await until('the focus in the t field', async () => (await focused(page)) === TPrompt);
    for (const text of ['Rovnice smyčky Bernoulliovy lemniskáty jsou dány parametricky',
                        'x = at(1 + t^2)/(1 + t^4),', 'y = at(1 - t^2)/(1 + t^4)',
                        'Hodnoty uvedené v hranatých závorkách jsou pouze doporučené pro první kreslení.',
                        'Zadejte horní hodnotu parametru  t [30] '])
      check(await page.evaluate((t_) => [...document.querySelectorAll('.lk-label')].some((e) => e.textContent === t_), text),
            `a label "${text}"`);
    check(await exists(page, 'group', 'Pohyb po Bernoulliově lemniskátě'), 'the group box');
    check(await visible(page), 'the drawing area is there');
    equal(await pixels(page), null, 'the drawing area before its first use');
    const bounds = await page.evaluate((n) => {
      const r = globalThis.testFind('img', n).getBoundingClientRect();
      return [r.x + scrollX, r.y + scrollY, r.width, r.height];
    }, Area);
    equal(JSON.stringify(bounds), JSON.stringify([432, 40, 545, 577]), 'area bounds');
    const chain = [];
    for (let i = 0; i < 5; ++i) {
      await page.press('Tab');
      chain.push(await focused(page));
    }
    equal(chain.join(' | '), ['OK', 'Nové zadání', APrompt, 'Konec', TPrompt].join(' | '), 'Tab');
    await page.press('Shift+Tab');
    equal(await focused(page), 'Konec', 'Shift+Tab from the t field');
    // A click on a prompt leaves the focus where it is.
    await click(page, 'label', 'Zadejte a [200]');
    equal(await focused(page), 'Konec', 'focus after a click on the prompt of a');
    check(await ticks(page) > 0, 'the timer ticks');
  },

  // t 360, a 200 by keyboard: the drawing area is the Linux program's, pixel
  // for pixel, once the curve is complete.
  async same_pixels_as_linux(t) {
    const page = await t.open();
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
  async boxes(t) {
    const page = await t.open();
    await typeInto(page, TPrompt, 'abc');
    await typeInto(page, APrompt, '200');
    await focus(page, 'button', 'OK');
    await page.press('Space');
    await until('the box', () => exists(page, 'dialog', 'lemniskata'));
    equal(await page.evaluate(() => document.querySelectorAll('dialog .lk-icon').length), 0, 'icons of the t message');
    equal(await page.evaluate(() => document.activeElement === globalThis.testFind('button', 'OK', 'lemniskata')),
          true, 'OK focused in the box');
    await answerBox(page, 'lemniskata', TMessage, 'Enter');
    await until('the focus back on "OK"', async () => (await focused(page)) === 'OK');

    await typeInto(page, TPrompt, '30');
    await typeInto(page, APrompt, '200.0');
    await click(page, 'button', 'OK');
    await answerBox(page, 'lemniskata', AMessage, 'Escape');

    await typeInto(page, TPrompt, '1e400');
    await click(page, 'button', 'OK');
    await until('the stop icon', () => page.evaluate(() => !!document.querySelector('dialog .lk-icon-stop')));
    await answerBox(page, 'lemniskata', Overflow, 'Enter');

    await click(page, 'button', 'Konec');
    await until('the question icon', () => page.evaluate(() => !!document.querySelector('dialog .lk-icon-question')));
    equal(JSON.stringify(await page.evaluate(() => [...document.querySelectorAll('dialog button')].map((b) => b.textContent))),
          JSON.stringify(['×', 'Yes', 'No']), 'buttons of the question');
    await answerBox(page, 'Confirm', 'Opravdu chcete skončit?', 'Escape');
    await until('the focus back on "Konec"', async () => (await focused(page)) === 'Konec');
  },

  // After a box the focus is back on the button that opened it, however the
  // box was closed, and that button acts on Enter and Space; in Firefox with
  // clicks that do not focus a button, as on a Mac, too.
  async focus_after_box(t) {
    const page = await t.open();
    await typeInto(page, TPrompt, '30');
    await typeInto(page, APrompt, '200');
    await click(page, 'button', 'OK');
    await until('the area shown', () => visible(page));
    if (t.macFocus) check((await focused(page)) !== 'OK', 'a click does not focus a button here');
    await typeInto(page, TPrompt, 'abc');
    const again = [['a click on OK', 'Enter', () => click(page, 'button', 'OK', 'lemniskata')],
                   ['a click on the close box', 'Space', () => click(page, 'button', 'Close', 'lemniskata')],
                   ['Escape', 'Enter', () => page.press('Escape')]];
    await click(page, 'button', 'OK');
    for (const [how, key, close] of again) {
      equal(await until('the box', () => boxText(page, 'lemniskata')), TMessage, 'the box');
      await close();
      await boxGone(page, 'lemniskata');
      await until(`the focus back on "OK" after ${how}`, async () => (await focused(page)) === 'OK');
      await page.press(key);
    }
    await answerBox(page, 'lemniskata', TMessage, 'Enter');
    await click(page, 'button', 'Konec');
    await until('the question', () => exists(page, 'dialog', 'Confirm'));
    await click(page, 'button', 'No', 'Confirm');
    await boxGone(page, 'Confirm');
    await until('the focus back on "Konec"', async () => (await focused(page)) === 'Konec');
    await page.press('Space');
    await answerBox(page, 'Confirm', 'Opravdu chcete skončit?', 'n');
    equal(await focused(page), 'Konec', 'focus after No');
  },

  // "Konec": N keeps the program, and the curve went on behind the question;
  // Y ends it, and the page says so with no control left.
  async konec(t) {
    const page = await t.open();
    await until('the focus in the t field', async () => (await focused(page)) === TPrompt);
    await drawByKeyboard(page, '30', '200');
    await until('the curve', async () => blackCount(await pixels(page)) > 0);
    await focus(page, 'button', 'Konec');
    await page.press('Enter');
    await until('the question', () => exists(page, 'dialog', 'Confirm'));
    const before = await pixels(page);
    const ticksBefore = await ticks(page);
    await until('ticks while the question is open', async () => (await ticks(page)) > ticksBefore + 50);
    await until('the curve growing behind the question', async () => blackCount(await pixels(page)) > blackCount(before));
    await answerBox(page, 'Confirm', 'Opravdu chcete skončit?', 'n');
    equal(await focused(page), 'Konec', 'focus after No');
    await page.press('Enter');
    await answerBox(page, 'Confirm', 'Opravdu chcete skončit?', 'y');
    const status = () => page.evaluate(() => {
      const e = document.querySelector('[role=status]');
      return e && e.textContent;
    });
    equal(await until('the note of the end', status), 'Program lemniskata skončil. Znovu jej spustíte obnovením stránky.',
          'the note of the end');
    equal(await page.evaluate(() => document.querySelectorAll('button, input').length), 0, 'controls left');
    equal(await page.evaluate(() => document.documentElement.dataset.exitCode), '0', 'exit code');
    const after = await ticks(page);
    await page.press('Tab');
    await page.press('Enter');
    equal(await page.evaluate(() => document.querySelectorAll('dialog').length), 0, 'boxes after the end');
    equal(await ticks(page), after, 'ticks after the end');
  },

  // "Nové zadání" while the curve is drawn: empty fields, the caret in the t
  // field, a white hidden area that stays white; "OK" then shows only the
  // new axes and the new curve.
  async new_input_while_drawing(t) {
    const page = await t.open();
    await until('the focus in the t field', async () => (await focused(page)) === TPrompt);
    await drawByKeyboard(page, '30', '200');
    await until('the curve', async () => blackCount(await pixels(page)) > 20);
    await click(page, 'button', 'Nové zadání');
    await until('the area hidden', async () => !(await visible(page)));
    equal(await value(page, TPrompt), '', 't field');
    equal(await value(page, APrompt), '', 'a field');
    equal(await focused(page), TPrompt, 'focus');
    const white = (p) => p.raw.every((v) => v === 255);
    await until('the area white', async () => white(await pixels(page)));
    const t0 = await ticks(page);
    await until('more ticks', async () => (await ticks(page)) > t0 + 100);
    check(white(await pixels(page)), 'the area is still white');
    await page.type('30');
    await typeInto(page, APrompt, '200');
    await click(page, 'button', 'OK');
    await until('the area shown', () => visible(page));
    await expectAxes(page, true);
    await until('the new curve', async () => blackCount(await pixels(page)) > 20);
  },

  // One press of "OK" for each row, from a hidden white area after "Nové
  // zadání": what the user sees, the box with its text or the area with its
  // axes.
  async entry_table(t) {
    const page = await t.open();
    // The main window's table of cases, which the Qt suite plays too; what
    // it stores, the page does not show.
    const entry = JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'app', 'entry_cases.json'), 'utf8'));
    for (const { t: tValue, a, gives } of entry.cases) {
      const shown = gives === 'drawing';
      const message = shown ? null : entry.boxes[gives];
      const row = `t "${tValue}", a "${a}"`;
      try {
        // The area may be hidden already; the empty fields and the caret in
        // the t field say that the click was handled.
        await click(page, 'button', 'Nové zadání');
        await until('the area hidden, the fields empty and the caret in the t field', async () =>
          !(await visible(page)) && (await value(page, TPrompt)) === '' && (await value(page, APrompt)) === '' &&
          (await focused(page)) === TPrompt);
        await typeInto(page, TPrompt, tValue);
        await typeInto(page, APrompt, a);
        await click(page, 'button', 'OK');
        if (message) {
          await until('the box', () => exists(page, 'dialog', 'lemniskata'));
          equal(await page.evaluate(() => document.querySelectorAll('dialog .lk-icon-stop').length),
                gives === 'overflow' ? 1 : 0, 'stop icon');
          await answerBox(page, 'lemniskata', message, 'Enter');
        } else {
          await until('the area shown', () => visible(page));
        }
        equal(await visible(page), shown, 'area shown');
        await expectAxes(page, shown);
        equal(await value(page, TPrompt), tValue, 't field afterwards');
      } catch (e) {
        e.message = `${row}: ${e.message}`;
        throw e;
      }
    }
  },

  // lemniskata.html alone in a folder, opened from the disk and from a web
  // server: it fetches nothing, starts, draws, and its boxes work.
  async one_file(t) {
    const lone = fs.mkdtempSync(path.join(os.tmpdir(), 'lemniskata-one-'));
    fs.copyFileSync(path.join(site, 'lemniskata.html'), path.join(lone, 'lemniskata.html'));
    const { server, url } = await serve(lone);
    try {
      for (const at of [pathToFileURL(path.join(lone, 'lemniskata.html')).href, `${url}lemniskata.html`]) {
        try {
          const page = await t.open(at);
          await until('the focus in the t field', async () => (await focused(page)) === TPrompt);
          equal(await page.evaluate(() => document.fonts.check('11px "Liberation Sans"')), true, 'the face is there');
          await page.type('abc');
          await focus(page, 'button', 'OK');
          await page.press('Enter');
          await answerBox(page, 'lemniskata', TMessage, 'Enter');
          await until('the focus back on "OK"', async () => (await focused(page)) === 'OK');
          await typeInto(page, TPrompt, '30');
          await typeInto(page, APrompt, '200');
          await click(page, 'button', 'OK');
          await expectAxes(page, true);
          await until('the curve', async () => blackCount(await pixels(page)) > 20);
          equal(JSON.stringify(await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name)
            .filter((name) => !name.startsWith('data:')))), '[]', 'files fetched');
        } catch (e) {
          e.message = `${at}: ${e.message}`;
          throw e;
        }
      }
    } finally {
      server.kill();
      fs.rmSync(lone, { recursive: true, force: true });
    }
  },

  // The folder's page opened from the disk: where the browser lets it fetch
  // its .wasm (Firefox does) it starts; where not, it says to open the one
  // file, or to use a web server.
  async folder_from_file(t) {
    const page = await t.visit(pathToFileURL(path.join(site, 'index.html')).href);
    const fetchable = await page.evaluate(() => fetch('lemniskata.wasm').then((r) => r.ok, () => false));
    if (fetchable) {
      await until('the t field', () => exists(page, 'textbox', TPrompt));
      equal(await notes(page), null, 'the notes');
    } else {
      equal(await until('a note', () => notes(page)), JSON.stringify([FromFile]), 'the notes');
      await expectNoWindow(page);
    }
  },

  // A browser without <dialog> or without WebAssembly says so at once, and
  // shows no window.
  async unsupported(t) {
    const lacks = [['delete window.HTMLDialogElement', 'dialogová okna (prvek <dialog>)'],
                   ['delete window.WebAssembly', 'WebAssembly'],
                   ['delete window.WebAssembly; delete window.HTMLDialogElement',
                    'WebAssembly ani dialogová okna (prvek <dialog>)']];
    for (const [initScript, what] of lacks) {
      const page = await t.visit(t.url, { initScript });
      equal(await until('a note', () => notes(page)), JSON.stringify([`lemniskata v tomto prohlížeči nepoběží: ` +
        `prohlížeč nezná ${what}. Otevřete ji v novějším prohlížeči (Firefox, Chrome, Edge nebo Safari).`]),
            `the notes (${initScript})`);
      await expectNoWindow(page);
    }
  },

  // A copy of the folder with a file missing, as a half-finished upload to a
  // school's web space leaves it: the page says, once, which file is missing
  // and that the whole folder is to be copied, and shows no window. A
  // missing wasm fails twice over (the streaming fetch, then the fallback
  // fetch), and the second failure ends as a script error; the note is
  // counted after that.
  async missing_script(t) { await notStarted(t, 'lemniskata.js', () => true); },
  async missing_wasm(t) {
    await notStarted(t, 'lemniskata.wasm', (said) => said.some((e) => /Aborted/.test(e)));
  },
};

const FromFile = 'Ze souboru se tato stránka nespustí: prohlížeč jí nedovolí načíst soubor „lemniskata.wasm“. ' +
  'Otevřete místo ní soubor lemniskata.html, nebo tuto složku otevřete z webového serveru (http:// nebo https://).';

const notes = (page) => page.evaluate(() => {
  const all = [...document.querySelectorAll('[role=alert]')].map((e) => e.textContent);
  return all.length ? JSON.stringify(all) : null;
});

async function expectNoWindow(page) {
  equal(await page.evaluate(() => document.querySelectorAll('button, input, dialog').length), 0, 'controls');
}

async function notStarted(t, missing, givenUp) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'lemniskata-site-'));
  fs.cpSync(site, copy, { recursive: true });
  fs.rmSync(path.join(copy, missing));
  const { server, url } = await serve(copy);
  try {
    const page = await t.visit(url);
    await until('a note', () => notes(page));
    await until('the program to give up', async () => givenUp(page.said));
    equal(await notes(page), JSON.stringify([`lemniskata se nespustila: chybí soubor „${missing}“. ` +
      'Zkopírujte celou složku se všemi jejími soubory.']), 'the notes');
    await expectNoWindow(page);
  } finally {
    server.kill();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

// Cases whose pages may say something on the console: a page that cannot
// start says it there too.
const mayComplain = new Set(['folder_from_file', 'unsupported', 'missing_script', 'missing_wasm']);

async function main() {
  check(site && fs.existsSync(path.join(site, 'index.html')), `no page in "${site}"`);
  const { server, url } = await serve(site);
  let failed = 0;
  // Cases run one after another share a browser while they can: each has
  // pages of its own, closed when it ends.
  let browser = null, browserFocus = null;
  try {
    for (const [name, run] of Object.entries(cases)) {
      if (only.length && !only.includes(name)) continue;
      // Clicks do not focus a button in Firefox's case of the focus, as on a Mac.
      const macFocus = engine === 'firefox' && name === 'focus_after_box';
      if (browser && browserFocus !== macFocus) {
        await browser.close();
        browser = null;
      }
      if (!browser) {
        browser = await launch(engine, { macFocus });
        browserFocus = macFocus;
      }
      const pages = [];
      const t = {
        url,
        macFocus,
        async visit(at, options) {
          const page = await visit(browser, at, options);
          pages.push(page);
          return page;
        },
        async open(at = url) {
          const page = await open(browser, at);
          pages.push(page);
          return page;
        },
      };
      try {
        await run(t);
        // Nothing on the console, no script error, in normal use.
        if (!mayComplain.has(name))
          for (const page of pages) equal(page.said.join('\n'), '', 'what the page said');
        console.log(`PASS ${name} (${browser.name})`);
      } catch (e) {
        ++failed;
        console.log(`FAIL ${name} (${browser.name}): ${e instanceof Failure ? e.message : e.stack}`);
        for (const page of pages) if (page.said.length) console.log(page.said.join('\n'));
      }
      for (const page of pages) await page.close();
    }
  } finally {
    if (browser) await browser.close();
    server.kill();
  }
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log(`FAIL: ${e.stack || e}`);
  process.exit(1);
});

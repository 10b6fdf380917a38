// The three browser engines behind one small interface, so that the page's
// cases are written once:
//   chromium  Debian's Chromium, headless, through playwright-core;
//   firefox   Debian's firefox-esr through puppeteer-core over WebDriver BiDi,
//             with a window on an X server of its own (headless Firefox never
//             gives its window the focus, and the page needs it);
//   webkit    WebKitGTK's MiniBrowser through Debian's WebKitWebDriver and
//             selenium-webdriver, on an X server of its own.
//
// launch(engine, options) resolves to a browser with newPage(); a page has
//   goto(url), evaluate(fn, ...args) (fn runs in the page; its arguments and
//   result go as JSON), click(x, y) (a real click at a point of the
//   viewport), press(keys) ('Tab', 'Shift+Tab', 'Control+A', 'Enter', 'Space',
//   'Escape', 'Delete', or one character), type(text), said (what the page
//   wrote to its console and its script errors) and close().
// options: { macFocus: true } clicks that do not focus a button, as on a Mac
// (Firefox only). newPage({ initScript: source }) runs the source before the
// page's own scripts (Chromium and Firefox).
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');

const Viewport = { width: 1280, height: 800 };

// An X server of its own: Xvfb writes its display number, then a newline, once
// it takes clients.
function startDisplay() {
  return new Promise((resolve, reject) => {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-noreset', '-screen', '0', '1400x1000x24', '-nolisten', 'tcp'],
                       { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    let out = '', err = '';
    xvfb.stdio[3].on('data', (data) => {
      out += data;
      const m = /^(\d+)\n/.exec(out);
      if (m) resolve({ display: `:${m[1]}`, stop: () => xvfb.kill() });
    });
    xvfb.stderr.on('data', (data) => { err += data; });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended with ${code}: ${err}`)));
    // Ended with the test, however it ends.
    process.on('exit', () => xvfb.kill());
  });
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

// Keys as 'Shift+Tab': the modifiers, then the key.
const splitKeys = (keys) => (keys.length > 1 && keys.includes('+') ? keys.split('+') : [keys]);

// What a page of any engine shares: a function and its arguments go as one
// expression.
const call = (fn, args) => `(${fn})(...${JSON.stringify(args)})`;

async function chromium(options) {
  const { chromium: engine } = require('playwright-core');
  const browser = await engine.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                        args: ['--no-sandbox'] });
  return {
    name: `Chromium ${browser.version()}`,
    async newPage(pageOptions = {}) {
      const context = await browser.newContext({ viewport: Viewport });
      if (pageOptions.initScript) await context.addInitScript(pageOptions.initScript);
      const page = await context.newPage();
      const said = [];
      page.on('console', (m) => said.push(`console.${m.type()}: ${m.text()}`));
      page.on('pageerror', (e) => said.push(`script error: ${e.message}`));
      return {
        said,
        goto: (url) => page.goto(url),
        evaluate: (fn, ...args) => page.evaluate(call(fn, args)),
        click: (x, y) => page.mouse.click(x, y),
        press: (keys) => page.keyboard.press(keys),
        type: (text) => page.keyboard.type(text),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

async function firefox(options) {
  const puppeteer = require('puppeteer-core');
  const x = await startDisplay();
  let browser;
  try {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lemniskata-firefox-'));
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
      headless: false,
      userDataDir: profile,
      defaultViewport: Viewport,
      env: { ...process.env, DISPLAY: x.display, MOZ_ENABLE_WAYLAND: '0' },
      extraPrefsFirefox: options.macFocus ? { 'accessibility.mouse_focuses_formcontrol': 0 } : {},
    });
    const version = await browser.version();
    return {
      name: version.replace('/', ' '),
      async newPage(pageOptions = {}) {
        const page = await browser.newPage();
        if (pageOptions.initScript) await page.evaluateOnNewDocument(pageOptions.initScript);
        await page.bringToFront();
        const said = [];
        page.on('console', (m) => said.push(`console.${m.type()}: ${m.text()}`));
        page.on('pageerror', (e) => said.push(`script error: ${e.message}`));
        const keyName = (k) => ({ Control: 'Control', Shift: 'Shift', Space: ' ', A: 'a' }[k] || k);
        return {
          said,
          goto: (url) => page.goto(url),
          evaluate: (fn, ...args) => page.evaluate(call(fn, args)),
          click: (x_, y) => page.mouse.click(x_, y),
          async press(keys) {
            const parts = splitKeys(keys).map(keyName);
            for (const k of parts.slice(0, -1)) await page.keyboard.down(k);
            await page.keyboard.press(parts[parts.length - 1]);
            for (const k of parts.slice(0, -1).reverse()) await page.keyboard.up(k);
          },
          type: (text) => page.keyboard.type(text),
          close: () => page.close(),
        };
      },
      async close() {
        await browser.close();
        x.stop();
        fs.rmSync(profile, { recursive: true, force: true });
      },
    };
  } catch (e) {
    if (browser) await browser.close().catch(() => {});
    x.stop();
    throw e;
  }
}

async function webkit(options) {
  const { Builder, Key } = require('selenium-webdriver');
  const x = await startDisplay();
  const port = await freePort();
  // WebKit draws the page without its compositor (there is no GPU on an X
  // server of our own): WEBKIT_DISABLE_COMPOSITING_MODE set empty keeps the
  // compositor, for the benchmarks.
  const env = { ...process.env, DISPLAY: x.display, WEBKIT_DISABLE_COMPOSITING_MODE: '1' };
  if (process.env.WEBKIT_DISABLE_COMPOSITING_MODE === '') delete env.WEBKIT_DISABLE_COMPOSITING_MODE;
  const server = spawn(process.env.WEBKIT_DRIVER || 'WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'],
                       { env, stdio: 'ignore' });
  const stop = () => { server.kill(); x.stop(); };
  process.on('exit', () => server.kill());
  try {
    let driver;
    const end = Date.now() + 30000;
    for (;;) {
      try {
        driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': {
            binary: process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
            args: ['--automation'],
          },
        }).build();
        break;
      } catch (e) {
        // The driver takes a moment to listen.
        if (Date.now() > end || !/ECONNREFUSED/.test(e.message)) throw e;
        await new Promise((r) => setTimeout(r, 100));
      }
    }
    const capabilities = await driver.getCapabilities();
    await driver.manage().window().setRect({ x: 0, y: 0, width: Viewport.width, height: Viewport.height + 80 });
    const keyName = (k) => ({ Control: Key.CONTROL, Shift: Key.SHIFT, Tab: Key.TAB, Enter: Key.ENTER, Space: Key.SPACE,
                              Escape: Key.ESCAPE, Delete: Key.DELETE, A: 'a' }[k] || k);
    // The page's console and script errors, from when the page has loaded:
    // WebKitWebDriver runs nothing before the page's own scripts.
    const listen = `(() => {
      const said = window.testSaid = [];
      for (const kind of ['error', 'warn', 'log', 'info']) {
        const original = console[kind];
        console[kind] = (...a) => { said.push('console.' + kind + ': ' + a.join(' ')); original.apply(console, a); };
      }
      window.addEventListener('error', (e) => said.push('script error: ' + e.message));
      window.addEventListener('unhandledrejection', (e) => said.push('script error: ' + e.reason));
    })()`;
    return {
      name: `WebKitGTK ${capabilities.get('browserVersion')}`,
      async newPage(pageOptions = {}) {
        if (pageOptions.initScript) throw new Error('WebKitWebDriver runs no script before the page\'s own');
        const said = [];
        const collect = async () => {
          const more = await driver.executeScript('const s = window.testSaid || []; window.testSaid = s; return s.splice(0);');
          said.push(...more);
        };
        const evaluate = (fn, ...args) => driver.executeScript(`return ${call(fn, args)};`);
        return {
          said,
          async goto(url) {
            await driver.get(url);
            await driver.executeScript(listen);
          },
          async evaluate(fn, ...args) {
            const value = await evaluate(fn, ...args);
            await collect();
            return value === undefined ? null : value;
          },
          click: (x_, y) => driver.actions({ async: true })
            .move({ x: Math.round(x_), y: Math.round(y), origin: 'viewport' }).press().release().perform(),
          async press(keys) {
            const parts = splitKeys(keys).map(keyName);
            let actions = driver.actions({ async: true });
            for (const k of parts.slice(0, -1)) actions = actions.keyDown(k);
            actions = actions.keyDown(parts[parts.length - 1]).keyUp(parts[parts.length - 1]);
            for (const k of parts.slice(0, -1).reverse()) actions = actions.keyUp(k);
            await actions.perform();
          },
          async type(text) {
            let actions = driver.actions({ async: true });
            for (const c of text) actions = actions.keyDown(c).keyUp(c);
            await actions.perform();
          },
          close: () => driver.get('about:blank'),
        };
      },
      async close() {
        await driver.quit().catch(() => {});
        stop();
      },
    };
  } catch (e) {
    stop();
    throw e;
  }
}

const engines = { chromium, firefox, webkit };

async function launch(engine, options = {}) {
  if (!engines[engine]) throw new Error(`no engine "${engine}": chromium, firefox or webkit`);
  return engines[engine](options);
}

module.exports = { launch, Viewport };

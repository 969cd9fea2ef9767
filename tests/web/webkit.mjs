// WebKit, Safari's engine, as WebKitGTK's MiniBrowser, for the page test: an X
// server of its own (Xvfb), a WebKitWebDriver for each language, and a page
// that answers the calls of a Puppeteer page that the shared cases make, over
// W3C WebDriver (classic) through selenium-webdriver. What WebDriver classic
// cannot do before a page's own scripts (watch its errors, run a case's
// script) is done as soon as the page has loaded; MiniBrowser started without
// the driver shows its console, which a driver's session does not.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits for check() to be true, looking every 50 ms, for at most timeout ms.
async function until(check, timeout, what) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error('still waiting after ' + timeout + ' ms for ' + what);
    await sleep(50);
  }
}

// One X server for the whole run, on a display that it picks itself.
let xServer = null;
function display() {
  xServer ??= new Promise((resolve, reject) => {
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    let number = '';
    server.stdio[3].on('data', (chunk) => {
      number += chunk;
      if (number.includes('\n')) resolve({ name: ':' + number.trim(), server });
    });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error('Xvfb ended with status ' + code)));
  });
  return xServer;
}

export async function closeDisplay() {
  if (xServer) (await xServer).server.kill();
  xServer = null;
}

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// The environment of a WebKit process: the language of locale ('ja-JP'),
// downloads into home, and its caches and settings in a folder of their own.
function environment(name, locale, home, state) {
  const variables = { ...process.env, DISPLAY: name, HOME: home, LANG: locale.replace('-', '_') + '.UTF-8' };
  for (const variable of ['LANGUAGE', 'LC_ALL', 'LC_MESSAGES']) delete variables[variable];
  for (const kind of ['CACHE', 'CONFIG', 'DATA', 'STATE']) variables['XDG_' + kind + '_HOME'] = path.join(state, kind.toLowerCase());
  return variables;
}

// A promise that fails with what it waited for once timeout ms have passed.
function within(promise, timeout, what) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error('still waiting after ' + timeout + ' ms for ' + what)), timeout);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// MiniBrowser, driven by a WebKitWebDriver of its own in the language of
// locale; each newPage() is a new session, a browser with nothing kept from
// the one before. Downloads arrive in home.
export async function launchWebKit(require, { driverPath, browserPath, locale, scratch }) {
  const { name } = await display();
  const home = fs.mkdtempSync(path.join(scratch, 'webkit-downloads-'));
  const state = fs.mkdtempSync(path.join(scratch, 'webkit-state-'));
  const startDriver = async () => {
    const port = await freePort();
    const child = spawn(driverPath, ['--port=' + port], { env: environment(name, locale, home, state), stdio: 'ignore' });
    const url = 'http://127.0.0.1:' + port;
    await until(() => fetch(url + '/status').then((response) => response.ok, () => false), 30000, 'WebKitWebDriver to start');
    return { child, url };
  };
  let driver = await startDriver();
  const { Builder, By } = require('selenium-webdriver');
  let current = null;
  const endCurrent = () => within(current.session.quit().catch(() => {}), 60000, 'the last session to end');
  return {
    home,
    // The driver keeps one session: a case that failed before closing its
    // page has it closed here. Under load the driver has been seen to wait
    // for ever on a session whose browser was gone (once in fourteen loaded runs): a
    // session that neither ends nor starts within a minute gets a new
    // driver, once.
    async newPage() {
      for (let attempt = 1; ; attempt++) {
        try {
          if (current) await endCurrent();
          current = null;
          const session = await within(new Builder().usingServer(driver.url).withCapabilities({
            browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': { binary: browserPath, args: ['--automation'] },
          }).build(), 60000, 'WebKitWebDriver to start MiniBrowser');
          current = new WebDriverPage(session, By);
          return current;
        } catch (error) {
          if (attempt > 1) throw error;
          driver.child.kill();
          current = null;
          driver = await startDriver();
        }
      }
    },
    async close() {
      if (current) await endCurrent().catch(() => {});
      driver.child.kill();
    },
  };
}

// MiniBrowser without a driver, which writes its console to standard output:
// opens url in the language of locale and returns what the console said once
// done() is true.
export async function consoleOf({ browserPath, locale, scratch }, url, done) {
  const { name } = await display();
  const home = fs.mkdtempSync(path.join(scratch, 'webkit-console-'));
  // Its web process writes the console with the C library's buffering: on a
  // terminal (script's) line by line, so that a line is out before anything
  // that the page does after it; into a pipe it would wait in a buffer.
  const command = [browserPath, '--enable-write-console-messages-to-stdout=true', url].map((word) => "'" + word + "'").join(' ');
  const browser = spawn('script', ['-qfec', command, '/dev/null'],
    { env: environment(name, locale, home, home), stdio: ['ignore', 'pipe', 'ignore'] });
  let output = '';
  browser.stdout.on('data', (chunk) => { output += chunk; });
  const ended = new Promise((resolve) => browser.stdout.on('close', resolve));
  try {
    await until(done, 60000, 'the page to finish loading in MiniBrowser');
  } finally {
    browser.kill();
  }
  // Every process of the browser has closed the pipe: all it said is here.
  await ended;
  return output;
}

// Kept in every document from its load: its errors, failed loads, refusals
// of its policy and console errors.
function watchErrors() {
  if (window.pageErrors) return;
  window.pageErrors = [];
  addEventListener('error', (event) => {
    const target = event.target;
    window.pageErrors.push(target && target !== window ? 'failed to load ' + (target.src || target.href) : event.message);
  }, true);
  addEventListener('unhandledrejection', (event) => window.pageErrors.push('unhandled rejection: ' + event.reason));
  addEventListener('securitypolicyviolation', (event) => window.pageErrors.push('refused by the policy: ' + event.blockedURI));
  const error = console.error;
  console.error = (...parts) => {
    window.pageErrors.push(parts.join(' '));
    error.apply(console, parts);
  };
}

// The calls of a Puppeteer page that the shared cases make.
class WebDriverPage {
  constructor(session, By) {
    this.session = session;
    this.By = By;
    this.scripts = [];
    this.errors = [];
  }

  evaluate(fn, ...args) {
    return this.session.executeScript(`return (${fn}).apply(null, arguments);`, ...args);
  }

  $eval(selector, fn, ...args) {
    return this.session.executeScript(`const element = document.querySelector(arguments[0]);
      if (element === null) throw new Error('no element matches ' + arguments[0]);
      return (${fn}).apply(null, [element, ...Array.prototype.slice.call(arguments, 1)]);`, selector, ...args);
  }

  $$eval(selector, fn, ...args) {
    return this.session.executeScript(`return (${fn}).apply(null,
      [[...document.querySelectorAll(arguments[0])], ...Array.prototype.slice.call(arguments, 1)]);`, selector, ...args);
  }

  $$(selector) {
    return this.session.findElements(this.By.css(selector));
  }

  async $(selector) {
    const element = await this.session.findElement(this.By.css(selector));
    return { uploadFile: (...paths) => element.sendKeys(paths.join('\n')) };
  }

  // A click as a person's; in the phone's frame, whose clicks the driver
  // misses, the element's own click().
  async click(selector) {
    if (this.framed) await this.$eval(selector, (element) => element.click());
    else await (await this.session.findElement(this.By.css(selector))).click();
  }

  waitForFunction(fn, options = {}, ...args) {
    return until(() => this.evaluate(fn, ...args), options.timeout ?? 30000, String(fn));
  }

  waitForSelector(selector, options = {}) {
    return until(() => this.evaluate((wanted) => document.querySelector(wanted) !== null, selector), options.timeout ?? 30000, selector);
  }

  url() {
    return this.session.getCurrentUrl();
  }

  // Run once each document has loaded, where Puppeteer runs them before.
  async evaluateOnNewDocument(fn, ...args) {
    this.scripts.push([fn, args]);
  }

  // The English page sends a Japanese reader on at once, and the driver may
  // return before it has gone: its unload then cuts off the harness's
  // scripts (NoSuchFrameError). All of them run again in the page that
  // replaced it once that has loaded (a look cut off the same way counts as
  // not loaded yet); three tries at most, so that a page that keeps
  // replacing itself fails. In the phone's frame, whose new document the
  // driver does not follow, enter goes into it again before each look.
  async loaded(enter = async () => {}) {
    for (let attempt = 1; ; attempt++) {
      let cutOff;
      try {
        await this.evaluate(watchErrors);
        for (const [fn, args] of this.scripts) await this.evaluate(fn, ...args);
        return;
      } catch (error) {
        if (error.name !== 'NoSuchFrameError' || attempt === 3) throw error;
        cutOff = error;
      }
      const replacedAndLoaded = async () => {
        await enter();
        return this.evaluate(() => document.readyState === 'complete');
      };
      await until(() => replacedAndLoaded().catch(() => false), 30000, 'the page that replaced it to load').catch((timeout) => {
        throw new Error(timeout.message + ', after: ' + cutOff.message, { cause: cutOff });
      });
    }
  }

  // What the document shown so far has reported, kept across navigations.
  async keepErrors() {
    const errors = await this.evaluate(() => window.pageErrors || []).catch(() => []);
    this.errors.push(...errors);
  }

  async goto(url) {
    await this.session.get(url);
    await this.loaded();
  }

  async reload() {
    await this.keepErrors();
    await this.session.navigate().refresh();
    await this.loaded();
  }

  // The window's width less the page's is the browser's own frame. A phone's
  // width is narrower than MiniBrowser's window can be (its toolbar): there
  // the page is opened again in a frame of that width, in which it stays,
  // from phone-frame.html beside it (harness.mjs's serveSite, phoneFrame).
  async setViewport({ width, height }) {
    if (!this.framed) {
      const frame = this.session.manage().window();
      await frame.setRect({ width, height });
      const inner = await this.evaluate(() => window.innerWidth);
      if (inner !== width) await frame.setRect({ width: width + (width - inner), height });
      if ((await this.evaluate(() => window.innerWidth)) === width) return;
      await this.keepErrors();
      await this.session.get(new URL('phone-frame.html', await this.url()).href);
    }
    await this.session.switchTo().defaultContent();
    await this.evaluate((w, h) => Object.assign(document.getElementById('phone').style, { width: w + 'px', height: h + 'px' }), width, height);
    const enter = async () => {
      await this.session.switchTo().defaultContent();
      await this.session.switchTo().frame(await this.session.findElement(this.By.id('phone')));
    };
    await enter();
    if (!this.framed) {
      // The frame holds about:blank until the page has come, and the driver
      // stays with that document: it is entered again until the page is there.
      await until(async () => {
        await enter();
        return this.evaluate(() => location.protocol !== 'about:' && document.readyState === 'complete');
      }, 30000, 'the page in its frame');
      await this.loaded(enter);
    }
    this.framed = true;
    await until(() => this.evaluate((want) => window.innerWidth === want, width), 10000, 'a page ' + width + ' px wide');
  }

  // Every error that the page reported, once its session is closed.
  async close() {
    await this.keepErrors();
    await this.session.quit();
    return this.errors;
  }
}

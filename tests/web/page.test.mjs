// The page in a headless browser, used as a person uses it: pick the dumps,
// run, save. Every image saved must hold the bytes that the native executable
// writes from the same inputs, nothing may be offered from a file that fails a
// check, and the page must ask for nothing but its own files and log no
// error. Served from 127.0.0.1 and opened from disk.
//
// Environment: QUORVEL_SITE (the built site), QUORVEL_NODE_MODULES (from
// web/package-lock.json), QUORVEL_V2GEN (the native executable),
// QUORVEL_BROWSER ('chrome', 'firefox' or 'webkit') and QUORVEL_BROWSER_PATH
// (for WebKit, MiniBrowser, and QUORVEL_WEBDRIVER, WebKitWebDriver).
import { test as nodeTest, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchBrowser, pattern, requireFrom, serveSite, usualInputs, writeFolder } from './harness.mjs';
import { closeDisplay, consoleOf, launchWebKit } from './webkit.mjs';

const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(name + ' is not set');
  return value;
};
const site = path.resolve(env('QUORVEL_SITE'));
const native = path.resolve(env('QUORVEL_V2GEN'));
const require = requireFrom(env('QUORVEL_NODE_MODULES'));
const puppeteer = require('puppeteer-core');
const fflate = require('fflate');

const BANNER_JA = 'このプログラムは、Quorvel V1用のファイルから、V2に必要なファイルを作り出すプログラムです';
const LIMIT = 64 * 1024 * 1024;
const KIND = env('QUORVEL_BROWSER');

// WebKit, a third engine on the suite's time, runs the page's main paths:
// these cases, by name.
const WEBKIT_PATHS = new Set([
  'served: usual inputs',
  'served: a zip of the dumps',
  'served: in Japanese: two warnings in Japanese, counted in the outcome',
  'served: a missing input: the tool says which, and nothing is offered, en-US',
  'served: a missing input: the tool says which, and nothing is offered, ja-JP',
  'served: no sideways scrolling on a phone, en-US',
  'served: no sideways scrolling on a phone, ja-JP',
  'served: after one visit the page opens and runs with the network gone',
  'served with every script 150 ms late: the first paint is the final page, and its scripts are asked for at once, en-US',
  'served with every script 150 ms late: the first paint is the final page, and its scripts are asked for at once, ja-JP',
  'served: the pickers take any file, and every download is named and of type application/octet-stream',
  'served: WebKit\'s own console shows no error, in either language',
  ...['en-US', 'ja-JP'].flatMap((locale) => [
    'served: a renamed dump is named after the general pick and taken by its row\'s picker, ' + locale,
    'served: with two files missing, one outcome names both and the pickers to use, ' + locale,
    'served: on a phone, a pick shows where the eye is, and after Run tapped at the screen\'s bottom edge the outcome and the control that saves are on the screen, ' + locale,
    'served: every text at 4.5:1 or more in light and in dark mode, and every control of the steps large enough at a phone\'s width, ' + locale,
  ]),
  'served: a Japanese reader sent on from the English page: its script does nothing there',
  'served: each page links to the other, and a Japanese reader who chooses English stays there',
]);
// A failure names its case (the test's name) and the step that the case had
// reached, as the helpers below name it: on a slow machine "waiting failed"
// alone does not tell which wait.
let step = '';
// How to close each page of the case under way that the case has not closed.
const leftOpen = new Set();
function stepTo(what) {
  step = what;
}
function test(name, options, fn) {
  if (typeof options === 'function') [options, fn] = [{}, options];
  if (KIND === 'webkit' && !options.skip && !WEBKIT_PATHS.has(name)) options = { ...options, skip: 'WebKit runs the main paths only' };
  return nodeTest(name, options, async (t) => {
    stepTo('starting');
    try {
      return await fn(t);
    } catch (error) {
      if (error instanceof Error) error.message = `${name}: failed while ${step}: ${error.message}`;
      throw error;
    } finally {
      for (const closePage of leftOpen) await closePage().catch(() => {});
      leftOpen.clear();
    }
  });
}
const WEBKIT = { browserPath: KIND === 'webkit' ? env('QUORVEL_BROWSER_PATH') : '', driverPath: process.env.QUORVEL_WEBDRIVER };

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-page-'));

// The native executable's locale for a browser's language: the page's tool
// speaks the page's language.
function localeEnvironment(locale) {
  const environment = { ...process.env };
  for (const name of ['LANGUAGE', 'LC_ALL', 'LC_MESSAGES', 'LC_CTYPE', 'LANG']) delete environment[name];
  if (locale.startsWith('ja')) environment.LANG = 'ja_JP.UTF-8';
  else environment.LC_ALL = 'C';
  return environment;
}

// What the native executable does with these inputs: status, console, images.
function runNative(inputs, args, locale = 'en-US') {
  const dir = fs.mkdtempSync(path.join(scratch, 'native-'));
  for (const [name, bytes] of Object.entries(inputs)) fs.writeFileSync(path.join(dir, name), bytes);
  const ran = spawnSync(native, args, { cwd: dir, timeout: 60000, env: localeEnvironment(locale) });
  const images = {};
  for (const name of fs.readdirSync(dir)) {
    if (!(name in inputs)) images[name] = fs.readFileSync(path.join(dir, name));
  }
  return {
    status: ran.status,
    out: new TextDecoder('shift_jis').decode(ran.stdout),
    err: ran.stderr.toString('utf8'),
    images,
  };
}

// ---- Checksums, worked out here apart from the page -------------------------------

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) crc = CRC_TABLE[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return ((crc ^ 0xffffffff) >>> 0).toString(16).padStart(8, '0');
}

function checksums(bytes) {
  return {
    crc32: crc32(bytes),
    md5: crypto.createHash('md5').update(bytes).digest('hex'),
    sha1: crypto.createHash('sha1').update(bytes).digest('hex'),
  };
}

// The checksums that the page shows for each input and each image, once worked out.
async function shownChecksums(page) {
  await page.waitForFunction(() => document.querySelectorAll('dl.checksums[data-pending]').length === 0);
  return page.evaluate(() => {
    const sums = (list) => Object.fromEntries([...list.querySelectorAll('code')].map((code) => [code.dataset.kind, code.textContent]));
    const inputs = {};
    for (const row of document.querySelectorAll('#chosen tbody tr')) {
      const list = row.querySelector('dl.checksums');
      if (list) inputs[row.cells[0].textContent] = sums(list);
    }
    const images = {};
    for (const item of document.querySelectorAll('#images li')) images[item.querySelector('a').download] = sums(item.querySelector('dl.checksums'));
    return { inputs, images };
  });
}

// Every input and every image shows the checksums of its bytes.
async function expectChecksums(page, inputs, images) {
  stepTo('comparing the checksums shown with the bytes');
  const shown = await shownChecksums(page);
  const expected = (files) => Object.fromEntries(Object.entries(files).map(([name, bytes]) => [name, checksums(bytes)]));
  assert.deepEqual(shown.inputs, expected(inputs));
  assert.deepEqual(shown.images, expected(images));
}

// ---- The browser and the two ways to open the page ----------------------------

// One browser for each language, started when first needed.
const browsers = new Map();
let server;

function browserFor(locale) {
  if (!browsers.has(locale)) {
    browsers.set(locale, KIND === 'webkit' ? launchWebKit(require, { ...WEBKIT, locale, scratch })
      : launchBrowser(puppeteer, KIND, env('QUORVEL_BROWSER_PATH'), locale));
  }
  return browsers.get(locale);
}

before(async () => {
  server = await serveSite(site, { phoneFrame: KIND === 'webkit' });
});

after(async () => {
  for (const browser of browsers.values()) await (await browser).close();
  await closeDisplay();
  if (server) server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

const WAYS = [
  { name: 'served', url: () => server.url, base: () => server.url },
  { name: 'from disk', url: () => pathToFileURL(path.join(site, 'index.html')).href, base: () => pathToFileURL(site).href + '/' },
];

// A page in a context of its own, whose downloads land in a folder of its own.
async function newPage(locale) {
  const downloads = fs.mkdtempSync(path.join(scratch, 'downloads-'));
  const browser = await browserFor(locale);
  const context = await browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: downloads } });
  const page = await context.newPage();
  page.downloads = downloads;
  return page;
}

// The table's cases share one page for each language, each case loading the
// page afresh in it: a context and a page for each case cost Chromium a new
// renderer and both browsers their compiled scripts again, about half of the
// suite's processor time. Cases that prepare the page, resize it or need a
// context of their own open one.
const sharedPages = new Map();
function sharedPage(locale) {
  if (!sharedPages.has(locale)) sharedPages.set(locale, newPage(locale));
  return sharedPages.get(locale);
}

// Waits, for up to 30 s, until a look into the page, asked afresh each time,
// finds what it looks for. A wait inside the page would be lost when the page
// is replaced (Firefox's driver then waited for ever, about one run in ten
// under load): a look that the replacement cut off is asked again of the next
// page, and a failure names the last error of a look.
async function looked(page, look, ...args) {
  let error = null;
  for (const end = Date.now() + 30000; Date.now() < end;) {
    try {
      if (await page.evaluate(look, ...args)) return;
    } catch (thrown) {
      error = thrown;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail('never seen: ' + look.toString() + (error ? ' (the last look: ' + error.message + ')' : ''));
}

// Opens the page; every request and every console error is recorded, so
// that a case can fail on anything that leaves the page's own files. What
// the page saves lands in a folder of the case's own (or of the shared
// page's). Each case has a context of its own, unless it shares the table's
// page or needs the browser's default context (Chromium offers no
// installation in the others).
async function open(way, locale = 'en-US', { defaultContext = false, shared = false, prepare, expectedErrors = null, leaving = false } = {}) {
  stepTo('opening ' + way.url() + ' in ' + locale);
  if (KIND === 'webkit') return openWebKit(way, locale, { prepare, expectedErrors });
  let page;
  if (shared) page = await sharedPage(locale);
  else if (defaultContext) page = await (await browserFor(locale)).defaultBrowserContext().newPage();
  else page = await newPage(locale);
  const requests = [];
  const errors = [];
  const listeners = {
    request: (request) => requests.push(request.url()),
    console: (message) => { if (message.type() === 'error') errors.push(message.text()); },
    pageerror: (error) => errors.push(error.message),
  };
  // A shared page keeps no listener of a case that failed before closing.
  if (page.stopListening) page.stopListening();
  page.stopListening = () => {
    for (const [event, listener] of Object.entries(listeners)) page.off(event, listener);
  };
  for (const [event, listener] of Object.entries(listeners)) page.on(event, listener);
  // A case that fails leaves no page of its own open in front of the next.
  // Closed once: a case's close may also run after it (t.after).
  let closing = null;
  const closePage = () => (closing ??= defaultContext ? page.close() : page.browserContext().close());
  if (!shared) leftOpen.add(closePage);
  // In front, as the page a person uses is: Firefox hides a page behind
  // another and draws it seldom (a click there, which waits for a frame,
  // took over a second).
  await page.bringToFront();
  if (prepare) await prepare(page);
  await page.goto(way.url());
  // The case goes on with the page finally shown, loaded whole: a Japanese
  // reader's browser goes on from index.html to index.ja.html.
  if (!leaving) {
    stepTo('waiting for the page shown to load');
    await looked(page, () => document.readyState === 'complete' && !document.documentElement.classList.contains('leaving'));
  }
  return {
    page,
    async close() {
      stepTo('closing the page: its requests and errors');
      page.stopListening();
      if (!shared) {
        leftOpen.delete(closePage);
        await closePage();
      }
      const base = way.base();
      const foreign = requests.filter((url) => !url.startsWith(base) && !url.startsWith('data:') && !url.startsWith('blob:'));
      assert.deepEqual(foreign, [], 'requests outside the page');
      assert.deepEqual(errors.filter((error) => !(expectedErrors && expectedErrors.test(error))), [], 'errors in the console');
    },
  };
}

// In WebKit each case has a browser of its own, a new driver's session;
// the page's errors are those that it reports from its load on (WebDriver
// classic shows neither its requests nor its console: the policy keeps the
// page to its own files, and the console is looked at without a driver).
async function openWebKit(way, locale, { prepare, expectedErrors }) {
  const browser = await browserFor(locale);
  const page = await browser.newPage();
  page.downloads = browser.home;
  if (prepare) await prepare(page);
  await page.goto(way.url());
  return {
    page,
    async close() {
      const errors = await page.close();
      assert.deepEqual(errors.filter((error) => !(expectedErrors && expectedErrors.test(error))), [], 'errors in the page');
    },
  };
}

const text = (page, selector) => page.$eval(selector, (element) => element.textContent);
const hidden = (page, selector) => page.$eval(selector, (element) => element.closest('[hidden]') !== null);
// Laid out and visible: a control kept in its place but unseen is not.
const seen = (page, selector) => page.$eval(selector, (element) => element.closest('[hidden]') === null
  && getComputedStyle(element).display !== 'none' && getComputedStyle(element).visibility === 'visible');

// Opens a folded part (a <details>) as a person does, by its summary.
async function unfold(page, selector) {
  stepTo('unfolding ' + selector);
  if (!(await page.$eval(selector, (part) => part.open))) await page.click(selector + ' > summary');
  await page.waitForFunction((wanted) => document.querySelector(wanted).open, {}, selector);
}

// Saves through a click (or a key press) and returns the one file that
// arrives, once the browser has finished writing it.
async function save(page, act, what) {
  stepTo('saving ' + what);
  for (const name of fs.readdirSync(page.downloads)) fs.rmSync(path.join(page.downloads, name));
  await act();
  let last = null;
  // A minute for the browser to write a file of a few kilobytes: it ends at
  // once as soon as the file is there.
  for (let i = 0; i < 1200; i++) {
    const names = fs.readdirSync(page.downloads);
    if (names.length === 1 && !/\.(crdownload|part|wkdownload)$/.test(names[0])) {
      // Firefox makes the file before it fills it, and may write it under
      // another name first and then rename it: a file counts once it is
      // there, not empty, with the same name and size at two looks.
      let bytes = null;
      try {
        bytes = fs.readFileSync(path.join(page.downloads, names[0]));
      } catch (error) {
        if (error.code !== 'ENOENT') throw error;
      }
      if (bytes && bytes.length > 0 && last && last.name === names[0] && last.bytes.equals(bytes)) return last;
      last = bytes && { name: names[0], bytes };
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail('nothing was saved: ' + fs.readdirSync(page.downloads).join(', '));
}

// Run is disabled while the page reads what was picked.
async function picked(page) {
  await page.waitForSelector('#run:enabled');
}

async function pickPaths(page, selector, paths) {
  stepTo('picking ' + paths.map((name) => path.basename(name)).join(', ') + ' with ' + selector);
  const input = await page.$(selector);
  await input.uploadFile(...paths);
  await picked(page);
}

async function pickFiles(page, files) {
  const dir = writeFolder(scratch, files);
  await pickPaths(page, '#files', Object.keys(files).map((name) => path.join(dir, name)));
}

// The checksums fill their rows in the background and move the buttons
// below them: a click waits until they are there, as a person's eye would.
async function run(page, compatible = false) {
  stepTo('running' + (compatible ? ' in compatible mode' : ''));
  await page.waitForFunction(() => document.querySelectorAll('#chosen dl.checksums[data-pending]').length === 0);
  if (compatible) await page.click('#compatible');
  await page.click('#run');
  await page.waitForFunction(() => {
    const outcome = document.getElementById('outcome');
    return outcome.classList.contains('succeeded') || outcome.classList.contains('failed');
  });
}

// The page's console matches the native run's, line for line.
async function expectConsole(page, expected) {
  stepTo('comparing the console with the native run\'s');
  assert.equal(await text(page, '#stdout'), expected.out);
  const shown = await page.$$eval('#stderr li', (items) => items.map((item) => [item.className, item.textContent]));
  const lines = expected.err.split('\n').filter((line) => line !== '');
  assert.deepEqual(shown, lines.map((line) => [/^quorvel-v2gen: (warning|警告): /.test(line) ? 'warning' : 'diagnostic', line]));
}

// Each image offered, and the zip of all of them, hold the native bytes.
async function expectImages(page, expected) {
  await unfold(page, '#images-part');
  const names = await page.$$eval('#images a', (links) => links.map((link) => link.download));
  assert.deepEqual([...names].sort(), Object.keys(expected.images).sort());
  for (let i = 0; i < names.length; i++) {
    const saved = await save(page, () => page.click(`#images li:nth-child(${i + 1}) a`), names[i]);
    assert.equal(saved.name, names[i]);
    assert.ok(saved.bytes.equals(expected.images[saved.name]), saved.name + ' differs from the native image');
  }
  const zip = await save(page, () => page.click('#save-all'), 'all images as a zip');
  assert.equal(zip.name, 'quorvel-v2-images.zip');
  const unzipped = fflate.unzipSync(new Uint8Array(zip.bytes));
  assert.deepEqual(Object.keys(unzipped).sort(), Object.keys(expected.images).sort());
  for (const [name, bytes] of Object.entries(unzipped)) {
    assert.ok(Buffer.from(bytes).equals(expected.images[name]), name + ' in the zip differs from the native image');
  }
}

async function expectNothingOffered(page) {
  assert.equal(await hidden(page, '#save-all'), true);
  assert.equal(await hidden(page, '#images-part'), true);
  assert.equal((await page.$$('#images a')).length, 0);
}

// Run refuses while a problem stands, and nothing is offered.
async function expectRunRefused(page, locale = 'en-US') {
  stepTo('running with a problem standing');
  await page.click('#run');
  const fixFirst = locale === 'ja-JP'
    ? 'まだ作成できません。上に出ている注意を読んで、表の行の「選ぶ」で正しいファイルを選んでから、もう一度「実行」を押してください。'
    : 'Nothing is made yet: first mend what the choice above says is wrong (“Choose” in a file\'s row takes the right file), then press Run again.';
  assert.equal(await text(page, '#outcome'), fixFirst);
  assert.equal(await hidden(page, '#console-section'), true);
  await expectNothingOffered(page);
}

// The tool's warnings that each row shows before the run: name -> words.
async function rowChecks(page) {
  return page.$$eval('#chosen tbody tr', (rows) => Object.fromEntries(rows
    .map((row) => [row.dataset.input, [...row.querySelectorAll('.checks li')].map((item) => item.textContent)])
    .filter(([, words]) => words.length > 0)));
}

async function problems(page) {
  return page.$$eval('#problems li', (items) => items.map((item) => item.textContent));
}

async function missing(page) {
  return page.$$eval('#chosen tr.missing > th', (cells) => cells.map((cell) => cell.textContent));
}

// ---- Zips made here, sound or broken on purpose -----------------------------------

// entries: name -> bytes; level 0 stores them, 6 deflates them.
function zipOf(entries, level = 6) {
  return Buffer.from(fflate.zipSync(Object.fromEntries(Object.entries(entries).map(([name, bytes]) => [name, [new Uint8Array(bytes), { level }]]))));
}

// Where one entry's local and central headers start.
function headersOf(zip, name) {
  const view = new DataView(zip.buffer, zip.byteOffset, zip.length);
  const end = zip.length - 22;
  const count = view.getUint16(end + 10, true);
  let central = view.getUint32(end + 16, true);
  for (let i = 0; i < count; i++) {
    const nameLength = view.getUint16(central + 28, true);
    const entry = zip.subarray(central + 46, central + 46 + nameLength).toString('latin1');
    if (entry === name) return { view, local: view.getUint32(central + 42, true), central };
    central += 46 + nameLength + view.getUint16(central + 30, true) + view.getUint16(central + 32, true);
  }
  throw new Error(name + ' is not in the zip');
}

// One bit of the entry's stored data flipped, as a bad sector would.
function flipDataBit(zip, name) {
  const { view, local } = headersOf(zip, name);
  const data = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
  zip[data + 100] ^= 0x10;
  return zip;
}

// The CRC-32 that both headers record changed, so the data no longer matches it.
function breakChecksum(zip, name) {
  const { view, local, central } = headersOf(zip, name);
  view.setUint32(local + 14, view.getUint32(local + 14, true) ^ 1, true);
  view.setUint32(central + 16, view.getUint32(central + 16, true) ^ 1, true);
  return zip;
}

// The general-purpose flag's bit 0: the entry is encrypted.
function markEncrypted(zip, name) {
  const { view, local, central } = headersOf(zip, name);
  view.setUint16(local + 6, view.getUint16(local + 6, true) | 1, true);
  view.setUint16(central + 8, view.getUint16(central + 8, true) | 1, true);
  return zip;
}

// The compression method that both headers record, as a tool that the page
// does not know would write it.
function setMethod(zip, name, method) {
  const { view, local, central } = headersOf(zip, name);
  view.setUint16(local + 8, method, true);
  view.setUint16(central + 10, method, true);
  return zip;
}

function dumpsZip(inputs, folder = 'dumps/', level = 6) {
  const entries = { 'readme.txt': Buffer.from('dumps') };
  for (const [name, bytes] of Object.entries(lowerCase(inputs))) entries[folder + name] = bytes;
  return zipOf(entries, level);
}

// ---- The cases ------------------------------------------------------------------

// A successful run from the given pick, against the native run on inputs
// with their proper names.
function succeeds(name, { pick, inputs = usualInputs(), compatible = false, outcome = compatible
  ? /^Done: SUBSYSCG\.ROM and INITIATE\.ROM are made\. Save them with the button below\.$/
  : /^Done: every image is made\. Save them with the button below\.$/, check, skip, locale }) {
  return {
    name,
    skip,
    locale,
    async run(page) {
      await pick(page, inputs);
      await run(page, compatible);
      const expected = runNative(inputs, compatible ? ['-compatiblerom'] : [], locale);
      assert.equal(expected.status, 0);
      assert.match(await text(page, '#outcome'), outcome);
      await expectConsole(page, expected);
      await expectImages(page, expected);
      await expectChecksums(page, inputs, expected.images);
      if (check) await check(page, expected);
    },
  };
}

// A pick that the page refuses before running, with these problems and these names left unchosen.
function refused(name, { pick, problems: expected, unchosen, locale }) {
  return {
    name,
    locale,
    async run(page) {
      await pick(page);
      assert.deepEqual(await problems(page), expected);
      assert.deepEqual(await missing(page), unchosen);
      await expectRunRefused(page, locale);
    },
  };
}

const lowerCase = (inputs) => Object.fromEntries(Object.entries(inputs).map(([name, bytes]) => [name.toLowerCase(), bytes]));
const pickZip = (page, name, bytes) => pickFiles(page, { [name]: bytes });

const CASES = [
  succeeds('usual inputs', {
    pick: (page, inputs) => pickFiles(page, inputs),
    async check(page) {
      assert.ok((await text(page, '#stdout')).includes(BANNER_JA), 'the Japanese line is shown as Japanese');
      // One click copies a figure (or, where the browser refuses the
      // clipboard, selects it), and a screen reader is told which.
      await unfold(page, '#chosen tbody tr:first-child details.checksums-part');
      await page.click('#chosen tbody tr:first-child dl.checksums button');
      await page.waitForFunction(() => document.getElementById('copied').textContent !== '');
      assert.match(await text(page, '#copied'), /^The CRC-32 of SUBSYS_C\.ROM is (copied|selected)/);
      // And the button says so beside itself.
      assert.match(await text(page, '#chosen tbody tr:first-child dl.checksums .copied'), /^(Copied|Selected: press Ctrl\+C)$/);
      assert.equal(await page.$eval('#copied', (status) => status.getAttribute('role')), 'status');
    },
  }),
  succeeds('compatible mode', { pick: (page, inputs) => pickFiles(page, inputs), compatible: true }),
  succeeds('lower-case names', { pick: (page, inputs) => pickFiles(page, lowerCase(inputs)) }),
  succeeds('a folder with other files in it', {
    // Firefox's WebDriver BiDi sets files on an input, never a folder.
    skip: KIND === 'firefox' ? 'the browser driver cannot pick a folder in Firefox' : undefined,
    async pick(page, inputs) {
      const dir = writeFolder(scratch, { ...inputs, 'notes.txt': 'not a dump', 'SUBSYSCG.ROM': 'an old image' });
      await pickPaths(page, '#folder', [dir]);
    },
  }),
  succeeds('files dropped on the page', {
    async pick(page, inputs) {
      const files = Object.entries(inputs).map(([name, bytes]) => [name, [...bytes]]);
      await page.evaluate((list) => {
        const transfer = new DataTransfer();
        for (const [name, bytes] of list) transfer.items.add(new File([new Uint8Array(bytes)], name));
        document.getElementById('drop').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
      }, files);
      await page.waitForFunction(() => document.querySelectorAll('#chosen tr.missing').length === 0);
      await picked(page);
    },
  }),
  succeeds('a zip of the dumps', { pick: (page, inputs) => pickZip(page, 'quorvel-v1.zip', dumpsZip(inputs)) }),
  succeeds('a zip of stored dumps, with backslashes in the names as Windows writes them', {
    pick: (page, inputs) => pickZip(page, 'quorvel-v1.zip', dumpsZip(inputs, 'My Dumps\\', 0)),
  }),
  succeeds('a short boot image: its warning is shown in its row before the run, and the outcome says so', {
    inputs: { ...usualInputs(), 'BOOT_BAS.ROM': pattern(300, 3) },
    async pick(page, inputs) {
      await pickFiles(page, inputs);
      assert.deepEqual(await rowChecks(page), { 'BOOT_BAS.ROM': ['300 bytes, expected at least 512; the missing 212 bytes are written as 0xFF'] });
    },
    outcome: /^Done, with 1 warning: the images are made, but BOOT_BAS\.ROM looks wrong \(see the table above\)/,
    async check(page) {
      assert.equal(await text(page, '#stderr li.warning'),
        'quorvel-v2gen: warning: BOOT_BAS.ROM: 300 bytes, expected at least 512; the missing 212 bytes are written as 0xFF');
      assert.equal(await page.$eval('#outcome', (outcome) => outcome.className), 'outcome succeeded warned');
    },
  }),
  // In Japanese the tool speaks Japanese, and the page still counts the
  // warnings, colours them and names the files to fix.
  succeeds('in Japanese: two warnings in Japanese, counted in the outcome', {
    locale: 'ja-JP',
    inputs: { ...usualInputs(), 'BOOT_BAS.ROM': pattern(300, 3), 'INITIATE.BIN': Buffer.alloc(4000, 0xff) },
    async pick(page, inputs) {
      await pickFiles(page, inputs);
      assert.deepEqual(await rowChecks(page), {
        'INITIATE.BIN': ['オフセット 0 から 3999 までがすべて 0xFF です。ROM を正しく吸い出せていないようです。吸い出し直してください'],
        'BOOT_BAS.ROM': ['300 バイトですが、512 バイト以上あるはずです。足りない 212 バイトは 0xFF で埋めます'],
      });
    },
    outcome: /^完了（警告 2 件）：イメージは作成しましたが、INITIATE\.BIN、BOOT_BAS\.ROM は正しくない可能性があります/,
    async check(page) {
      assert.deepEqual(await page.$$eval('#stderr li.warning', (items) => items.map((item) => item.textContent)), [
        'quorvel-v2gen: 警告: INITIATE.BIN: オフセット 0 から 3999 までがすべて 0xFF です。ROM を正しく吸い出せていないようです。吸い出し直してください',
        'quorvel-v2gen: 警告: BOOT_BAS.ROM: 300 バイトですが、512 バイト以上あるはずです。足りない 212 バイトは 0xFF で埋めます',
      ]);
      assert.equal(await page.$eval('#outcome', (outcome) => outcome.className), 'outcome succeeded warned');
    },
  }),
  ...[['en-US', 'Nothing is made yet: BOOT_DOS.ROM is not chosen. Choose it with “Choose” in its row of the table above, then press Run again.',
    'quorvel-v2gen: BOOT_DOS.ROM: cannot open for reading: No such file or directory'],
  ['ja-JP', 'まだ作成できません。BOOT_DOS.ROM が選ばれていません。上の表の BOOT_DOS.ROM の行にある「選ぶ」で選んでから、もう一度「実行」を押してください。',
    'quorvel-v2gen: BOOT_DOS.ROM: 読み込み用に開けません: そのようなファイルやディレクトリはありません'],
  ].map(([locale, outcome, diagnostic]) => ({
    name: 'a missing input: the tool says which, and nothing is offered, ' + locale,
    locale,
    async run(page) {
      const inputs = usualInputs();
      delete inputs['BOOT_DOS.ROM'];
      await pickFiles(page, inputs);
      await run(page);
      const expected = runNative(inputs, [], locale);
      assert.equal(expected.status, 1);
      assert.equal(expected.err, diagnostic + '\n');
      await expectConsole(page, expected);
      assert.equal(await text(page, '#outcome'), outcome);
      await expectNothingOffered(page);
    },
  })),
  refused('two files for one name', {
    pick: (page) => pickFiles(page, { ...usualInputs(), 'subsys_c.rom': pattern(10240, 7) }),
    problems: ['2 files match SUBSYS_C.ROM (SUBSYS_C.ROM and subsys_c.rom), so none of them is used. Choose the right one with “Choose” in the row of SUBSYS_C.ROM.'],
    unchosen: ['SUBSYS_C.ROM'],
  }),
  refused('many entries for one name in a zip', {
    pick(page) {
      const entries = {};
      for (const [name, bytes] of Object.entries(usualInputs())) entries['a/' + name] = bytes;
      for (const folder of ['b', 'c']) entries[folder + '/SUBSYS_C.ROM'] = pattern(10240, 5);
      for (const folder of ['b', 'c', 'd', 'e', 'f', 'g']) entries[folder + '/boot_dos.rom'] = pattern(512, 6);
      return pickZip(page, 'machines.zip', zipOf(entries));
    },
    problems: [
      '3 files match SUBSYS_C.ROM (machines.zip/a/SUBSYS_C.ROM, machines.zip/b/SUBSYS_C.ROM and machines.zip/c/SUBSYS_C.ROM), so none of them is used. Choose the right one with “Choose” in the row of SUBSYS_C.ROM.',
      '7 files match BOOT_DOS.ROM (machines.zip/a/BOOT_DOS.ROM, machines.zip/b/boot_dos.rom, machines.zip/c/boot_dos.rom and 4 more), so none of them is used. Choose the right one with “Choose” in the row of BOOT_DOS.ROM.',
    ],
    unchosen: ['SUBSYS_C.ROM', 'BOOT_DOS.ROM'],
  }),
  refused('a stored entry with a flipped bit', {
    pick: (page) => pickZip(page, 'quorvel-v1.zip', flipDataBit(dumpsZip(usualInputs(), 'dumps/', 0), 'dumps/subsys_c.rom')),
    problems: ['quorvel-v1.zip/dumps/subsys_c.rom is damaged: its data does not match its checksum; make the .zip again from the dumps.'],
    unchosen: ['SUBSYS_C.ROM'],
  }),
  refused('a deflated entry whose checksum does not match', {
    pick: (page) => pickZip(page, 'quorvel-v1.zip', breakChecksum(dumpsZip(usualInputs()), 'dumps/boot_bas.rom')),
    problems: ['quorvel-v1.zip/dumps/boot_bas.rom is damaged: its data does not match its checksum; make the .zip again from the dumps.'],
    unchosen: ['BOOT_BAS.ROM'],
  }),
  // The page's own words around the method, in Japanese too; the number alone where it has no name.
  refused('an entry compressed with an unknown method, in Japanese', {
    locale: 'ja-JP',
    pick: (page) => pickZip(page, 'quorvel-v1.zip', setMethod(dumpsZip(usualInputs(), 'dumps/', 0), 'dumps/initiate.bin', 99)),
    problems: ['quorvel-v1.zip/dumps/initiate.bin は圧縮方式 99 で圧縮されていて、このページでは読めません。展開してファイルを選ぶか、標準の圧縮方式（Deflate）で .zip を作り直してください。'],
    unchosen: ['INITIATE.BIN'],
  }),
  refused('an encrypted entry', {
    pick: (page) => pickZip(page, 'quorvel-v1.zip', markEncrypted(dumpsZip(usualInputs(), 'dumps/', 0), 'dumps/initiate.bin')),
    problems: ['quorvel-v1.zip/dumps/initiate.bin is encrypted: unpack it with its password and choose the files.'],
    unchosen: ['INITIATE.BIN'],
  }),
  {
    name: 'a refused entry voids an earlier choice of its name',
    async run(page) {
      await pickFiles(page, usualInputs());
      await pickZip(page, 'quorvel-v1.zip', breakChecksum(dumpsZip(usualInputs()), 'dumps/subsys_c.rom'));
      assert.deepEqual(await missing(page), ['SUBSYS_C.ROM']);
      await expectRunRefused(page);
    },
  },
  {
    name: 'an input over the limit is refused before running',
    async run(page) {
      const inputs = usualInputs();
      delete inputs['INITIATE.BIN'];
      await pickFiles(page, inputs);
      await pickFiles(page, { 'INITIATE.BIN': Buffer.alloc(LIMIT + 1) });
      const shown = await problems(page);
      assert.equal(shown.length, 1);
      assert.match(shown[0], /^INITIATE\.BIN is 67,108,865 bytes, more than this page holds .*Use the quorvel-v2gen command/);
      await expectRunRefused(page);
    },
  },
];

for (const way of WAYS) {
  for (const c of CASES) {
    test(way.name + ': ' + c.name, { skip: c.skip }, async () => {
      const { page, close } = await open(way, c.locale, { shared: true });
      await c.run(page);
      await close();
    });
  }
}

test('served: in Japanese, with the keyboard alone, every control labelled', async () => {
  const { page, close } = await open(WAYS[0], 'ja-JP');
  assert.equal(await text(page, 'h1'), 'Quorvel V1 用のファイルから V2 用の ROM イメージを作る');
  // Every control has a name; the file inputs behind the buttons are out of the way.
  const unlabelled = await page.$$eval('input, button, [role=button]', (controls) => controls
    .filter((control) => !(control.labels && control.labels.length > 0) && !control.getAttribute('aria-label') && !control.textContent.trim())
    .map((control) => control.outerHTML));
  assert.deepEqual(unlabelled, []);
  const reachable = await page.$$eval('input[type=file]', (inputs) => inputs.filter((input) => input.tabIndex >= 0).map((input) => input.outerHTML));
  assert.deepEqual(reachable, [], 'file inputs that Tab reaches beside their buttons');

  // Tab to the drop zone, Enter opens the file chooser; then Tab to Run.
  const tabTo = async (id) => {
    for (let i = 0; i < 30; i++) {
      await page.keyboard.press('Tab');
      if (await page.evaluate((want) => document.activeElement && document.activeElement.id === want, id)) return;
    }
    assert.fail('Tab never reaches #' + id);
  };
  // Enter on the drop zone opens the file chooser: the click on the file
  // input is caught here, since a real chooser would wait for a person. The
  // files are then set as a chooser would.
  await page.evaluate(() => {
    document.getElementById('files').addEventListener('click', (event) => {
      event.preventDefault();
      document.body.dataset.chooserOpened = 'yes';
    }, { once: true });
  });
  await tabTo('drop');
  await page.keyboard.press('Enter');
  await page.waitForSelector('body[data-chooser-opened="yes"]');
  const inputs = usualInputs();
  await pickFiles(page, inputs);
  assert.deepEqual(await missing(page), []);
  await tabTo('run');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('outcome').classList.contains('succeeded'));
  assert.match(await text(page, '#outcome'), /^完了/);
  const expected = runNative(inputs, []);
  await tabTo('save-all');
  const saved = await save(page, () => page.keyboard.press('Enter'), 'all images with the keyboard');
  const unzipped = fflate.unzipSync(new Uint8Array(saved.bytes));
  for (const [name, bytes] of Object.entries(expected.images)) assert.ok(Buffer.from(unzipped[name]).equals(bytes), name);
  await close();
});

// A phone: nothing may need sideways scrolling, neither after a run with a
// warning (long names in the table, the console, the images) nor with a
// refused entry's message.
for (const locale of ['en-US', 'ja-JP']) {
  test('served: no sideways scrolling on a phone, ' + locale, async () => {
    const { page, close } = await open(WAYS[0], locale);
    const fits = async (state) => {
      for (const width of [320, 360, 390]) {
        await page.setViewport({ width, height: 700 });
        // Measured once the page has drawn a frame at that width: Firefox,
        // loaded, once found the page 712 px wide in a 320 px window, as if
        // its styles were still those of the wider window.
        await page.waitForFunction((wanted) => window.innerWidth === wanted, {}, width);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        // Too wide: the innermost elements that reach past the window say where.
        const [inner, scroll, wide] = await page.evaluate(() => {
          const name = (element) => element.tagName.toLowerCase() + (element.id ? '#' + element.id : '')
            + [...element.classList].map((c) => '.' + c).join('');
          const past = [...document.body.querySelectorAll('*')].filter((element) => element.getBoundingClientRect().right > window.innerWidth);
          const innermost = past.filter((element) => !past.some((other) => other !== element && element.contains(other)));
          return [window.innerWidth, document.documentElement.scrollWidth,
            innermost.slice(0, 3).map((element) => `${name(element)} to ${Math.round(element.getBoundingClientRect().right)} px`)];
        });
        assert.ok(scroll <= inner, `${state}: ${scroll} px wide in a ${inner} px window (${wide.join(', ')})`);
      }
      // At 390 px no file name, size or heading of the table or the images
      // is broken over two lines (only checksums and paths may break).
      const broken = await page.evaluate(() => {
        const lines = (element) => {
          const range = document.createRange();
          range.selectNodeContents(element);
          return new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size;
        };
        const whole = '#chosen :is(th, .size), #images li > a, #images .size';
        return [...document.querySelectorAll(whole)].filter((element) => element.textContent && lines(element) > 1).map((element) => element.textContent);
      });
      assert.deepEqual(broken, [], state + ': broken at 390 px');
    };
    await fits('the page as opened');
    const inputs = { ...usualInputs(), 'BOOT_BAS.ROM': pattern(300, 3) };
    await pickZip(page, 'quorvel-v1-dumps-from-the-machine-in-the-attic.zip', dumpsZip(inputs, 'a-rather-long-folder-name-without-any-spaces/'));
    await run(page);
    await unfold(page, '#images-part');
    await unfold(page, '#console-section');
    await fits('after a run');
    await pickZip(page, 'quorvel-v1.zip', markEncrypted(dumpsZip(inputs, 'dumps/', 0), 'dumps/initiate.bin'));
    await fits('with a refused entry');
    await close();
  });
}

// ---- A first try, as a new user makes it, on a phone's screen too ---------------

// A phone's screen, touched where the engine's driver can say so (WebKit's
// sets the size alone).
const PHONE = { width: 390, height: 844, isMobile: true, hasTouch: true };

// Whether all of an element is on the screen.
const onScreen = (page, selector) => page.$eval(selector, (element) => {
  const box = element.getBoundingClientRect();
  // A fraction of a pixel past the edge is rounding, not a hidden line.
  return box.height > 0 && box.top >= -1 && box.bottom <= window.innerHeight + 1;
});

const FIRST_TRY = {
  'en-US': {
    renamed: 'BOOT_DOS (1).ROM is not used: its name is none of the four. If it is BOOT_DOS.ROM, choose it with “Choose” in the BOOT_DOS.ROM row below.',
    threeChosen: '3 of 4 chosen; still missing: BOOT_DOS.ROM.',
    allChosen: 'All 4 files chosen: press Run below.',
    twoMissing: 'Nothing is made yet: INITIATE.BIN and BOOT_DOS.ROM are not chosen. Choose them with the large button above or with “Choose” in their rows of the table, then press Run again.',
    saved: 'Your browser saves quorvel-v2-images.zip with its downloads (on an iPhone with Safari: the Files app, Downloads; tap the .zip there to unzip it). Unzip it and move the images into your emulator\'s ROM folder.',
  },
  'ja-JP': {
    renamed: 'BOOT_DOS (1).ROM は、ファイル名が BOOT_DOS.ROM と違うため使っていません。BOOT_DOS.ROM として使うなら、下の表の BOOT_DOS.ROM の行にある「選ぶ」で、このファイルを選んでください。',
    threeChosen: '4 個中 3 個を選びました。未選択：BOOT_DOS.ROM。',
    allChosen: '4 個すべて選びました。下の「実行」を押してください。',
    twoMissing: 'まだ作成できません。INITIATE.BIN、BOOT_DOS.ROM が選ばれていません。上の大きなボタンでまとめて選ぶか、表のそれぞれの行の「選ぶ」で選んでから、もう一度「実行」を押してください。',
    saved: 'quorvel-v2-images.zip は、ブラウザーのダウンロード先に保存されます（iPhone の Safari では「ファイル」アプリの「ダウンロード」。.zip はそこでタップすると展開できます）。展開して、中のイメージをエミュレーターの ROM フォルダーに移してください。',
  },
};

const rowPicker = (name) => `#chosen tr[data-input="${name}"] input[type=file]`;

// The usual dumps with BOOT_DOS.ROM downloaded twice, as a browser names the
// second copy; written to a folder of their own. Returns the folder.
function renamedDumps(inputs) {
  const files = { ...inputs, 'BOOT_DOS (1).ROM': inputs['BOOT_DOS.ROM'] };
  delete files['BOOT_DOS.ROM'];
  return writeFolder(scratch, files);
}

for (const [locale, lines] of Object.entries(FIRST_TRY)) {
  test('served: a renamed dump is named after the general pick and taken by its row\'s picker, ' + locale, async () => {
    const { page, close } = await open(WAYS[0], locale, { shared: true });
    const inputs = usualInputs();
    const dir = renamedDumps(inputs);
    await pickPaths(page, '#files', fs.readdirSync(dir).map((name) => path.join(dir, name)));
    assert.deepEqual(await problems(page), [lines.renamed]);
    assert.equal(await text(page, '#choose-status'), lines.threeChosen);
    assert.deepEqual(await missing(page), ['BOOT_DOS.ROM']);
    await pickPaths(page, rowPicker('BOOT_DOS.ROM'), [path.join(dir, 'BOOT_DOS (1).ROM')]);
    assert.deepEqual(await missing(page), []);
    assert.equal(await text(page, '#choose-status'), lines.allChosen);
    assert.equal(await text(page, '#chosen tr[data-input="BOOT_DOS.ROM"] .file > span:not(.file-heading)'), 'BOOT_DOS (1).ROM');
    await run(page);
    const expected = runNative(inputs, [], locale);
    await expectConsole(page, expected);
    await expectImages(page, expected);
    // Saved now, the four images would not be what the ticked box asks for.
    stepTo('ticking the other mode after the run');
    await page.click('#compatible');
    assert.equal(await text(page, '#outcome'), '');
    await expectNothingOffered(page);
    await close();
  });

  test('served: with two files missing, one outcome names both and the pickers to use, ' + locale, async () => {
    const { page, close } = await open(WAYS[0], locale, { shared: true });
    const inputs = usualInputs();
    delete inputs['INITIATE.BIN'];
    delete inputs['BOOT_DOS.ROM'];
    await pickFiles(page, inputs);
    await run(page);
    assert.equal(await text(page, '#outcome'), lines.twoMissing);
    // The command's own lines stay as it prints them, folded below.
    await expectConsole(page, runNative(inputs, [], locale));
    await expectNothingOffered(page);
    await close();
  });

  test('served: on a phone, a pick shows where the eye is, and after Run tapped at the screen\'s bottom edge the outcome and the control that saves are on the screen, ' + locale, async () => {
    const { page, close } = await open(WAYS[0], locale);
    await page.setViewport(PHONE);
    const dir = writeFolder(scratch, usualInputs());
    assert.equal(await onScreen(page, '#drop'), true, 'the control that chooses, on the first screen');
    await pickPaths(page, '#files', ['SUBSYS_C.ROM', 'INITIATE.BIN', 'BOOT_BAS.ROM'].map((name) => path.join(dir, name)));
    assert.equal(await text(page, '#choose-status'), lines.threeChosen);
    assert.equal(await page.$eval('#choose-status', (status) => status.getAttribute('role')), 'status');
    assert.equal(await onScreen(page, '#choose-status'), true, 'the status line on the screen');
    assert.equal(await onScreen(page, '#chosen'), true, 'the table on the screen');
    await pickPaths(page, rowPicker('BOOT_DOS.ROM'), [path.join(dir, 'BOOT_DOS.ROM')]);
    assert.equal(await text(page, '#choose-status'), lines.allChosen);
    stepTo('scrolling until Run is at the bottom edge of the screen');
    // Scrolled again at each look: a scroll that the page's own began after
    // the pick (Firefox's may still be under way) must not undo it.
    await page.waitForFunction(() => {
      const gap = document.getElementById('run').getBoundingClientRect().bottom - window.innerHeight;
      if (Math.abs(gap) < 2) return true;
      window.scrollBy(0, gap);
      return false;
    });
    await run(page);
    assert.equal(await onScreen(page, '#outcome'), true, 'the outcome on the screen');
    assert.equal(await onScreen(page, '#save-all'), true, 'the control that saves every image on the screen');
    assert.equal(await page.evaluate(() => document.activeElement && document.activeElement.id), 'outcome');
    assert.deepEqual(await page.$$eval('#images-part, #console-section', (parts) => parts.map((part) => part.open)), [false, false], 'folded on a phone');
    const saved = await save(page, () => page.click('#save-all'), 'all images as a zip');
    assert.equal(saved.name, 'quorvel-v2-images.zip');
    assert.equal(await text(page, '#saved-all'), lines.saved);
    assert.equal(await onScreen(page, '#saved-all'), true, 'where the .zip went, on the screen');
    await close();
  });
}

// Run in the page: each text that is shown, with its contrast against what
// is behind it in the colour scheme given, where that is under 4.5:1.
function lowContrast(scheme) {
  document.documentElement.style.colorScheme = scheme;
  const parse = (value) => {
    const rgb = /^rgba?\((.*)\)$/.exec(value);
    const srgb = /^color\(srgb (.*)\)$/.exec(value);
    if (!rgb && !srgb) throw new Error('a colour that the test does not read: ' + value);
    const [r, g, b, a = 1] = (rgb || srgb)[1].split(/[\s,/]+/).filter(Boolean).map(Number);
    return rgb ? [r / 255, g / 255, b / 255, a] : [r, g, b, a];
  };
  const over = (top, bottom) => [0, 1, 2].map((i) => top[i] * top[3] + bottom[i] * (1 - top[3])).concat(1);
  const luminance = (c) => {
    const linear = (v) => (v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
    return 0.2126 * linear(c[0]) + 0.7152 * linear(c[1]) + 0.0722 * linear(c[2]);
  };
  const behind = (element) => {
    const layers = [];
    for (let e = element; e; e = e.parentElement) {
      const colour = parse(getComputedStyle(e).backgroundColor);
      if (colour[3] > 0) layers.unshift(colour);
      if (colour[3] === 1) break;
    }
    return layers.reduce((below, layer) => over(layer, below), [1, 1, 1, 1]);
  };
  const faults = [];
  for (const element of document.querySelectorAll('body *')) {
    const own = [...element.childNodes].filter((node) => node.nodeType === Node.TEXT_NODE).map((node) => node.textContent).join('').trim();
    if (!own || element.getClientRects().length === 0 || element.closest('.visually-hidden, :disabled')) continue;
    const style = getComputedStyle(element);
    if (style.visibility !== 'visible') continue;
    let opacity = 1;
    for (let e = element; e; e = e.parentElement) opacity *= Number(getComputedStyle(e).opacity);
    const colour = parse(style.color);
    const background = behind(element);
    const [light, dark] = [luminance(over([...colour.slice(0, 3), colour[3] * opacity], background)), luminance(background)].sort((x, y) => y - x);
    const ratio = (light + 0.05) / (dark + 0.05);
    if (ratio < 4.5) faults.push(`${element.tagName.toLowerCase()}${element.id ? '#' + element.id : ''}.${element.className} “${own.slice(0, 30)}”: ${ratio.toFixed(2)}:1`);
  }
  document.documentElement.style.colorScheme = '';
  return faults;
}

// Run in the page: the controls of the steps smaller than 24 px a side, and
// those of choosing, running and saving under 44 px high.
function smallControls() {
  const faults = [];
  for (const control of document.querySelectorAll('main > :not(footer) :is(button, a, summary, input[type=checkbox], [role=button]), .languages a')) {
    if (control.getClientRects().length === 0 || control.closest('.visually-hidden')) continue;
    const box = control.getBoundingClientRect();
    const least = control.matches('.primary, .pick button, .folder-choices button') ? 44 : 24;
    if (box.width < 24 - 0.5 || box.height < least - 0.5) {
      faults.push(`${control.tagName.toLowerCase()}${control.id ? '#' + control.id : ''} “${control.textContent.trim().slice(0, 30)}”: ${Math.round(box.width)} × ${Math.round(box.height)} px`);
    }
  }
  return faults;
}

for (const locale of ['en-US', 'ja-JP']) {
  test('served: every text at 4.5:1 or more in light and in dark mode, and every control of the steps large enough at a phone\'s width, ' + locale, async () => {
    const { page, close } = await open(WAYS[0], locale);
    await page.setViewport(PHONE);
    const inputs = { ...usualInputs(), 'BOOT_BAS.ROM': pattern(300, 3) };
    const dir = renamedDumps(inputs);
    const STATES = [
      ['the page as opened', async () => {}],
      ['a pick with a file not used and a short dump', () => pickPaths(page, '#files', fs.readdirSync(dir).map((name) => path.join(dir, name)))],
      ['a run with a file missing', () => run(page)],
      ['a run with a warning, everything unfolded', async () => {
        await pickPaths(page, rowPicker('BOOT_DOS.ROM'), [path.join(dir, 'BOOT_DOS (1).ROM')]);
        await run(page);
        await page.$$eval('details:not([open]) > summary', (summaries) => summaries.forEach((summary) => summary.click()));
        await page.waitForFunction(() => document.querySelectorAll('dl.checksums[data-pending]').length === 0);
      }],
      ['a refused pick', () => pickZip(page, 'quorvel-v1.zip', markEncrypted(dumpsZip(usualInputs(), 'dumps/', 0), 'dumps/initiate.bin'))],
    ];
    for (const [state, reach] of STATES) {
      stepTo('reaching ' + state);
      await reach();
      stepTo('measuring ' + state);
      for (const scheme of ['light', 'dark']) assert.deepEqual(await page.evaluate(lowContrast, scheme), [], `${state}, ${scheme}: texts under 4.5:1`);
      assert.deepEqual(await page.evaluate(smallControls), [], state + ': controls too small');
    }
    await close();
  });
}

// The English page as a Japanese reader's browser has it while it sends the
// reader on: marked "leaving" by its language script, and not yet replaced
// by the Japanese page (Firefox and WebKit go on parsing it meanwhile, and
// may run its script). Here the language script marks it and stays, so that
// what the page's own script does there can be seen: nothing at all.
function markedLeaving(dir) {
  const index = path.join(dir, 'index.html');
  const html = fs.readFileSync(index, 'utf8');
  const script = /<script>([^<]*)<\/script>/.exec(html)[1];
  const staying = script.replace("location.replace('index.ja.html' + location.search + location.hash);", '');
  assert.notEqual(staying, script, 'the language script sends no reader on');
  const hash = (source) => "'sha256-" + crypto.createHash('sha256').update(source).digest('base64') + "'";
  fs.writeFileSync(index, html.replace(script, staying).replace(hash(script), hash(staying)));
}

test('served: a Japanese reader sent on from the English page: its script does nothing there', async (t) => {
  const own = await serveSite(siteCopy(markedLeaving));
  t.after(() => own.close());
  const { page, close } = await open({ url: () => own.url, base: () => own.url }, 'ja-JP', { leaving: true });
  stepTo('waiting for the English page marked as being left to load');
  await page.waitForFunction(() => document.readyState === 'complete');
  assert.equal(await page.evaluate(() => document.documentElement.className), 'leaving');
  assert.ok(own.log.some((entry) => entry.path === '/page.js' && entry.end !== null), 'the page\'s script never arrived');
  stepTo('looking for what the script did');
  const done = await page.evaluate(async () => {
    // A listener on Run would say "Working…" at once.
    document.getElementById('run').click();
    return {
      outcome: document.getElementById('outcome').textContent,
      manifest: document.querySelector('link[rel=manifest]') !== null,
      folders: document.getElementById('folder-choices').classList.length > 1,
      workers: navigator.serviceWorker ? (await navigator.serviceWorker.getRegistrations()).length : 0,
    };
  });
  assert.deepEqual(done, { outcome: '', manifest: false, folders: false, workers: 0 });
  // The page and what its head names; a browser may also look for a favicon.
  const head = ['/', '/style.css', '/page.js', '/icon.svg', '/icon-192.png', '/favicon.ico'];
  const fetched = own.log.map((entry) => entry.path).filter((name) => !head.includes(name));
  assert.deepEqual(fetched, [], 'fetched by the page being left');
  await close();
});

// Waits until the page shown is the one in the language given, loaded whole.
async function languageShown(page, lang) {
  stepTo('waiting for the page in ' + lang);
  await looked(page, (wanted) => document.readyState === 'complete' && document.documentElement.lang === wanted, lang);
}

// The link between the two pages: a Japanese reader who chooses English
// stays on the English page.
test('served: each page links to the other, and a Japanese reader who chooses English stays there', async () => {
  const { page, close } = await open(WAYS[0], 'ja-JP');
  await languageShown(page, 'ja');
  assert.equal(await text(page, '#other-language'), 'English');
  await page.click('#other-language');
  await languageShown(page, 'en');
  assert.equal(await text(page, 'h1'), 'Quorvel V2 ROM images from the V1 files');
  assert.equal(await text(page, '#other-language'), '日本語');
  assert.equal(await page.$eval('#other-language', (link) => link.getAttribute('href')), 'index.ja.html');
  await close();
});

// ---- Offline and installed: Chromium, served ------------------------------------

const chromiumOnly = KIND === 'chrome' ? undefined : 'the installability check and the offline cases use the DevTools protocol of Chromium';

// A copy of the site, changed by change(folder) and then given its service
// worker afresh by the build's own script, as a new build of it would be.
function siteCopy(change) {
  const dir = fs.mkdtempSync(path.join(scratch, 'site-'));
  fs.cpSync(site, dir, { recursive: true });
  if (change) {
    change(dir);
    const version = /quorvel-v2gen-([0-9.]+)-/.exec(fs.readFileSync(path.join(site, 'service-worker.js'), 'utf8'))[1];
    const source = env('QUORVEL_SOURCE_DIR');
    const made = spawnSync(env('QUORVEL_CMAKE'), ['-DSITE=' + dir, '-DVERSION=' + version,
      '-DTEMPLATE=' + path.join(source, 'web/service-worker.js.in'), '-P', path.join(source, 'cmake/QuorvelServiceWorker.cmake')]);
    assert.equal(made.status, 0, made.stderr.toString());
  }
  return dir;
}

const cacheOf = (dir) => /const CACHE = '([^']+)'/.exec(fs.readFileSync(path.join(dir, 'service-worker.js'), 'utf8'))[1];

// Opens a site of the test's own, served, and waits until its worker keeps it.
async function openKept(own, locale, options) {
  const opened = await open({ url: () => own.url, base: () => own.url }, locale, options);
  await opened.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  return opened;
}

test('served: after one visit the page opens and runs with the network gone', { skip: chromiumOnly }, async (t) => {
  const own = await serveSite(siteCopy());
  t.after(() => own.close());
  const { page, close } = await openKept(own);
  await own.close();
  await page.reload();
  assert.equal(await text(page, 'h1'), 'Quorvel V2 ROM images from the V1 files');
  const inputs = usualInputs();
  await pickFiles(page, inputs);
  await run(page);
  const expected = runNative(inputs, []);
  assert.match(await text(page, '#outcome'), /^Done: every image is made/);
  await expectImages(page, expected);
  await expectChecksums(page, inputs, expected.images);
  await close();
});

test('served: a new build is taken whole by a reload, and the old files are dropped', { skip: chromiumOnly }, async (t) => {
  const TITLE = 'Quorvel V2 ROM images from the V1 files, a new build';
  const first = siteCopy();
  const second = siteCopy((dir) => {
    const index = path.join(dir, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('>Quorvel V2 ROM images from the V1 files</h1>', `>${TITLE}</h1>`));
  });
  let root = first;
  const own = await serveSite(() => root);
  t.after(() => own.close());
  const { page, close } = await openKept(own);
  assert.deepEqual(await page.evaluate(() => caches.keys()), [cacheOf(first)]);
  root = second;
  // The page finds the new worker, hands over to it while idle and reloads itself.
  await page.reload();
  await page.waitForFunction((title) => document.querySelector('h1').textContent === title, { timeout: 30000 }, TITLE);
  await page.waitForFunction((cache) => caches.keys().then((keys) => keys.length === 1 && keys[0] === cache), {}, cacheOf(second));
  // And it runs from the new build's files alone, with the network gone.
  await own.close();
  await page.reload();
  assert.equal(await text(page, 'h1'), TITLE);
  const inputs = usualInputs();
  await pickFiles(page, inputs);
  await run(page);
  await expectImages(page, runNative(inputs, []));
  await close();
});

// ---- The folder of the dumps, written into (Chromium) ------------------------------

// In Chromium the folder picker is answered by a folder "dumps" of the page's
// own private file system, filled with the case's files (a name ending in "/"
// is a folder); permission, where given, is what the browser answers when the
// page asks to write. Firefox has no such picker, and offers no such choice.
const writableFolder = KIND === 'chrome' ? undefined : 'Firefox lets no page write into a folder that the user picks';

function answerPicker(permission) {
  window.showDirectoryPicker = async () => {
    const folder = await (await navigator.storage.getDirectory()).getDirectoryHandle('dumps', { create: true });
    if (permission) {
      folder.queryPermission = async () => permission;
      folder.requestPermission = async () => permission;
    }
    return folder;
  };
}

async function fillFolder(page, files) {
  const entries = Object.entries(files).map(([name, bytes]) => [name, bytes && [...bytes]]);
  await page.evaluate(async (list) => {
    const folder = await (await navigator.storage.getDirectory()).getDirectoryHandle('dumps', { create: true });
    for (const [name, bytes] of list) {
      if (name.endsWith('/')) {
        await folder.getDirectoryHandle(name.slice(0, -1), { create: true });
        continue;
      }
      const writable = await (await folder.getFileHandle(name, { create: true })).createWritable();
      await writable.write(new Uint8Array(bytes));
      await writable.close();
    }
  }, entries);
}

// The folder as it is now: name -> bytes, or null for a folder.
async function folderNow(page) {
  const entries = await page.evaluate(async () => {
    const folder = await (await navigator.storage.getDirectory()).getDirectoryHandle('dumps');
    const found = [];
    for await (const entry of folder.values()) {
      found.push([entry.name + (entry.kind === 'directory' ? '/' : ''), entry.kind === 'file' ? [...new Uint8Array(await (await entry.getFile()).arrayBuffer())] : null]);
    }
    return found;
  });
  return Object.fromEntries(entries.map(([name, bytes]) => [name, bytes && Buffer.from(bytes)]));
}

// The same files in a folder of their own after the native command has run
// there (with its images of a run on inputs where given): what the page must
// leave in the folder it writes into.
function nativeFolder(files, args, inputs) {
  const dir = fs.mkdtempSync(path.join(scratch, 'native-folder-'));
  for (const [name, bytes] of Object.entries(files)) {
    if (name.endsWith('/')) fs.mkdirSync(path.join(dir, name));
    else fs.writeFileSync(path.join(dir, name), bytes);
  }
  const ran = spawnSync(native, args, { cwd: dir, timeout: 60000, env: localeEnvironment('en-US') });
  const result = {};
  for (const name of fs.readdirSync(dir).sort()) {
    const full = path.join(dir, name);
    result[fs.statSync(full).isDirectory() ? name + '/' : name] = fs.statSync(full).isDirectory() ? null : fs.readFileSync(full);
  }
  // Where the native run fails (a folder in an image's place), the page's
  // other images are still written: they are the native images of the inputs.
  if (inputs && ran.status !== 0) {
    for (const [name, bytes] of Object.entries(runNative(inputs, args).images)) if (!(name + '/' in result) && !(name in result)) result[name] = bytes;
  }
  return result;
}

// The dumps in mixed case, an old image in lower case, and a file of the user's.
function mixedCaseFolder(inputs = usualInputs()) {
  return {
    'subsys_c.rom': inputs['SUBSYS_C.ROM'],
    'Initiate.bin': inputs['INITIATE.BIN'],
    'BOOT_BAS.ROM': inputs['BOOT_BAS.ROM'],
    'boot_dos.ROM': inputs['BOOT_DOS.ROM'],
    'subsyscg.rom': Buffer.from('an old image'),
    'notes.txt': Buffer.from('my dumps'),
  };
}

const WRITTEN = {
  'en-US': {
    all: 'Written into the folder “dumps”: subsyscg.rom, SUBSYS_A.ROM, SUBSYS_B.ROM and INITIATE.ROM.',
    two: 'Written into the folder “dumps”: subsyscg.rom and INITIATE.ROM.',
    three: 'Written into the folder “dumps”: SUBSYSCG.ROM, SUBSYS_B.ROM and INITIATE.ROM.',
    denied: (image) => image + ' was not written into the folder “dumps”: the browser may not write there. Save it from “Each image on its own” below.',
    folderNamed: (image) => image + ' was not written into the folder “dumps”: a folder has that name. Save it from “Each image on its own” below.',
    note: 'After Run, the images are written into the folder “dumps”.',
    // Nothing asks to save what is in the folder already.
    outcome: (compatible) => (compatible ? 'Done: SUBSYSCG.ROM and INITIATE.ROM are made.' : 'Done: every image is made.'),
  },
  'ja-JP': {
    all: 'フォルダー「dumps」に書き出しました：subsyscg.rom、SUBSYS_A.ROM、SUBSYS_B.ROM、INITIATE.ROM。',
    two: 'フォルダー「dumps」に書き出しました：subsyscg.rom、INITIATE.ROM。',
    three: 'フォルダー「dumps」に書き出しました：SUBSYSCG.ROM、SUBSYS_B.ROM、INITIATE.ROM。',
    denied: (image) => image + ' をフォルダー「dumps」に書き出せませんでした。このフォルダーへの書き込みが許可されていません。下の「イメージを 1 個ずつ保存」から保存してください。',
    folderNamed: (image) => image + ' をフォルダー「dumps」に書き出せませんでした。同じ名前のフォルダーがあります。下の「イメージを 1 個ずつ保存」から保存してください。',
    note: '「実行」のあと、フォルダー「dumps」にイメージを書き出します。',
    outcome: (compatible) => (compatible ? '完了：SUBSYSCG.ROM と INITIATE.ROM を作成しました。' : '完了：すべてのイメージを作成しました。'),
  },
};

const FOLDER_CASES = [
  {
    name: 'every image written beside the dumps, the old lower-case one replaced under its name',
    files: mixedCaseFolder(),
    written: 'all',
  },
  {
    name: 'compatible mode: two images, SUBSYS_A.ROM and SUBSYS_B.ROM untouched',
    files: { ...mixedCaseFolder(), 'SUBSYS_A.ROM': Buffer.from('old A'), 'SUBSYS_B.ROM': Buffer.from('old B') },
    compatible: true,
    written: 'two',
  },
  {
    name: 'write permission refused: nothing written, each image named and offered',
    files: mixedCaseFolder(),
    permission: 'denied',
    unchanged: true,
    failed: (lines) => ['SUBSYSCG.ROM', 'SUBSYS_A.ROM', 'SUBSYS_B.ROM', 'INITIATE.ROM'].map(lines.denied),
  },
  {
    name: 'an image\'s name taken by a folder: that image named and offered, the others written',
    files: { ...usualInputs(), 'SUBSYS_A.ROM/': null },
    inputs: usualInputs(),
    written: 'three',
    failed: (lines) => [lines.folderNamed('SUBSYS_A.ROM')],
  },
  {
    name: 'a failed run: nothing written',
    files: Object.fromEntries(Object.entries(mixedCaseFolder()).filter(([name]) => name !== 'boot_dos.ROM')),
    unchanged: true,
    runFails: true,
  },
];

for (const locale of Object.keys(WRITTEN)) {
  for (const c of FOLDER_CASES) {
    test('served, the folder of the dumps chosen to write into: ' + c.name + ', ' + locale, { skip: writableFolder }, async (t) => {
      const { page, close } = await open(WAYS[0], locale, { prepare: (p) => p.evaluateOnNewDocument(answerPicker, c.permission) });
      t.after(close);
      await fillFolder(page, c.files);
      const lines = WRITTEN[locale];
      await page.click('#folder-rw');
      await page.waitForFunction(() => document.querySelector('#chosen tbody tr:not(.missing)') !== null);
      await picked(page);
      assert.equal(await text(page, '#folder-note'), lines.note);
      await run(page, c.compatible);
      if (!c.runFails) await page.waitForFunction(() => !document.getElementById('written').hidden || !document.getElementById('write-failed').hidden);
      else assert.match(await page.$eval('#outcome', (element) => element.className), /failed/);
      if (!c.runFails) assert.equal(await text(page, '#outcome'), lines.outcome(Boolean(c.compatible)));
      const args = c.compatible ? ['-compatiblerom'] : [];
      const expected = c.unchanged ? c.files : nativeFolder(c.files, args, c.inputs);
      assert.deepEqual(await folderNow(page), expected);
      assert.equal(await hidden(page, '#written'), !c.written);
      if (c.written) assert.equal(await text(page, '#written'), lines[c.written]);
      const failed = await page.$$eval('#write-failed li', (items) => items.map((item) => item.textContent));
      assert.deepEqual(failed, c.failed ? c.failed(lines) : []);
      // Every image of a successful run is still offered for saving, one by
      // one (the images are in the folder: no .zip is offered), and unfolded
      // where one was not written.
      const offered = await page.$$eval('#images a', (links) => links.length);
      assert.equal(offered, c.runFails ? 0 : c.compatible ? 2 : 4);
      assert.equal(await hidden(page, '#save-all'), true);
      if (c.failed) assert.equal(await page.$eval('#images-part', (part) => part.open), true);
    });
  }
}

// A pick the old way after the folder, or a cleared choice, ends the writing:
// the images are downloads again, and the folder is left as it was.
test('served, the folder of the dumps chosen, then files picked the old way, or the choice cleared: nothing written', { skip: writableFolder }, async (t) => {
  const { page, close } = await open(WAYS[0], 'en-US', { prepare: (p) => p.evaluateOnNewDocument(answerPicker) });
  t.after(close);
  const files = mixedCaseFolder();
  await fillFolder(page, files);
  for (const then of ['files', 'clear']) {
    await page.click('#folder-rw');
    await page.waitForSelector('#folder-note:not([hidden])');
    if (then === 'files') await pickFiles(page, usualInputs());
    else await page.click('#clear');
    assert.equal(await hidden(page, '#folder-note'), true, then);
    if (then === 'clear') await pickFiles(page, usualInputs());
    await run(page);
    assert.match(await text(page, '#outcome'), /^Done/);
    assert.equal(await hidden(page, '#written'), true, then);
    assert.deepEqual(await folderNow(page), files, then);
  }
});

// On a computer: a folder is picked as the folder of the dumps, written
// into, where the browser allows it, else with the browser's folder input.
test('the choice to write into the folder of the dumps is offered only where the browser allows it', async () => {
  for (const way of WAYS) {
    const { page, close } = await open(way);
    for (const [control, offered] of [['#folder-rw', KIND === 'chrome'], ['#folder-pick', KIND !== 'chrome']]) {
      assert.equal(await seen(page, control), offered, control);
      assert.equal(await seen(page, control + '-hint'), offered, control + '-hint');
    }
    await close();
  }
});

// ---- The first paint ---------------------------------------------------------------

// Run in every document before its own scripts: the sum of its layout shifts,
// where the browser reports them, and the page's words at the first visible
// frame that holds its whole body, kept for the whole tab (a redirect makes a
// new document).
function watchFirstPaint() {
  window.shifts = null;
  if (PerformanceObserver.supportedEntryTypes.includes('layout-shift')) {
    window.shifts = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) if (!entry.hadRecentInput) window.shifts += entry.value;
    }).observe({ type: 'layout-shift', buffered: true });
  }
  // Everything that the page says, to the eye and to a screen reader.
  window.wordsOfPage = () => {
    const labels = [...document.querySelectorAll('[aria-label]')].map((element) => element.getAttribute('aria-label'));
    // What a script shows where the browser can do it (data-capability) is
    // left out: the page cannot know that before its scripts run.
    const shown = [...document.querySelectorAll('[data-capability]')].filter((element) => !element.hidden);
    for (const element of shown) element.hidden = true;
    const words = document.body.innerText;
    for (const element of shown) element.hidden = false;
    return { lang: document.documentElement.lang, title: document.title, h1: document.querySelector('h1').textContent, text: words, labels };
  };
  const look = () => {
    // Past the footer's end tag: a slow parser may paint a frame that ends within the footer.
    const footer = document.querySelector('footer');
    if (!footer || footer.nextSibling === null || getComputedStyle(document.body).visibility === 'hidden') {
      requestAnimationFrame(look);
      return;
    }
    if (sessionStorage.getItem('firstPaint') === null) sessionStorage.setItem('firstPaint', JSON.stringify(window.wordsOfPage()));
  };
  requestAnimationFrame(look);
}

// A Japanese reader is sent from index.html to index.ja.html before any
// script of the English page has arrived: nothing waits for a script. (A
// browser's look-ahead may ask for the English page's stylesheet and script
// meanwhile, as WebKit's and Firefox's do under load; the log's scripts come
// late, as over a slow network.)
function sentOnFirst(log) {
  stepTo('reading the order of the requests');
  const paths = log.map((entry) => entry.path);
  const sentOn = paths.indexOf('/index.ja.html');
  assert.ok(sentOn > 0 && paths[0] === '/', 'never sent on to index.ja.html: ' + paths.join(' '));
  const arrived = log.slice(0, sentOn).filter((entry) => /\.m?js$/.test(entry.path) && entry.end !== null && entry.end <= log[sentOn].start);
  assert.deepEqual(arrived.map((entry) => entry.path), [], 'scripts that arrived before index.ja.html was asked for: ' + paths.join(' '));
}

const TITLES = { 'en-US': ['en', 'Quorvel V2 ROM images from the V1 files'], 'ja-JP': ['ja', 'Quorvel V1 用のファイルから V2 用の ROM イメージを作る'] };

for (const locale of Object.keys(TITLES)) {
  test('served with every script 150 ms late: the first paint is the final page, and its scripts are asked for at once, ' + locale, async (t) => {
    const slow = await serveSite(site, { scriptDelay: 150 });
    t.after(() => slow.close());
    // A computer's screen as Lighthouse has it, where the run's step is in view.
    const prepare = async (p) => {
      await p.setViewport({ width: 1350, height: 940 });
      await p.evaluateOnNewDocument(watchFirstPaint);
    };
    const { page, close } = await open({ url: () => slow.url, base: () => slow.url }, locale, { prepare });
    t.after(close);
    stepTo('waiting for the first paint and the end of the load');
    await page.waitForFunction(() => document.readyState === 'complete' && sessionStorage.getItem('firstPaint') !== null);
    const [lang, title] = TITLES[locale];
    const first = JSON.parse(await page.evaluate(() => sessionStorage.getItem('firstPaint')));
    assert.equal(first.lang, lang);
    assert.equal(first.h1, title);
    // The deferred scripts have run before the document is complete (waited
    // for above): the page says just what it said at its first paint, no
    // word came later.
    assert.deepEqual(await page.evaluate(() => window.wordsOfPage()), first);
    const shifts = await page.evaluate(() => window.shifts);
    if (shifts !== null) assert.ok(shifts < 0.01, 'layout shifts add up to ' + shifts);
    // The scripts that the shown page names (the others come later, when
    // needed) are all asked for before the first of them arrives. The English
    // page sends a Japanese reader on from a script in its head, before it
    // loads anything: the Japanese page is asked for before any script has
    // arrived, and its own scripts are those asked for after that.
    const shown = new URL(await page.url()).pathname;
    assert.equal(shown.endsWith('index.ja.html'), locale === 'ja-JP', 'the page shown: ' + shown);
    // (The service worker fetches them all again later, to keep them.)
    const firstOf = (name, since = -Infinity) => slow.log.find((entry) => entry.path === name && entry.start > since);
    const sentOn = locale === 'ja-JP' ? firstOf('/index.ja.html') : undefined;
    if (locale === 'ja-JP') sentOnFirst(slow.log);
    const fromShown = [firstOf('/page.js', sentOn ? sentOn.start : -Infinity)];
    assert.ok(fromShown.every((entry) => entry), 'a script of ' + shown + ' was never asked for');
    const firstEnd = Math.min(...fromShown.map((entry) => entry.end ?? Infinity));
    for (const entry of fromShown) assert.ok(entry.start < firstEnd, entry.path + ' was asked for after another script had arrived');
  });
}

// The zip library comes only when "Save all" is pressed; a page that cannot
// get it then says so, in its language, and the images stay offered.
const SAVE_ALL_FAILED = {
  'en-US': 'The .zip could not be made (zip.js could not be loaded): save each image on its own below, or reload the page and try again.',
  'ja-JP': '.zip を作成できません（詳細：zip.js could not be loaded）。下の「イメージを 1 個ずつ保存」から保存するか、ページを再読み込みしてやり直してください。',
};
for (const [locale, message] of Object.entries(SAVE_ALL_FAILED)) {
  test('served without its zip library: "Save all" says it failed, and each image can still be saved, ' + locale, async (t) => {
    const own = await serveSite(siteCopy((dir) => fs.rmSync(path.join(dir, 'zip.js'))));
    t.after(() => own.close());
    const { page, close } = await open({ url: () => own.url, base: () => own.url }, locale, { expectedErrors: /404|zip\.js/ });
    t.after(close);
    const inputs = usualInputs();
    await pickFiles(page, inputs);
    await run(page);
    await page.click('#save-all');
    await page.waitForSelector('#save-failed:not([hidden])');
    assert.equal(await text(page, '#save-failed'), message);
    // The images are unfolded for it.
    await page.waitForFunction(() => document.getElementById('images-part').open);
    const expected = runNative(inputs, []);
    const saved = await save(page, () => page.click('#images li:nth-child(1) a'), 'the first image');
    assert.ok(saved.bytes.equals(expected.images[saved.name]), saved.name + ' differs from the native image');
  });
}

// What no engine here shows of a phone, kept as it is: the pickers take any
// file (an accept list that an iPhone cannot match greys the files out), and
// every download, the .zip too, is a named file of type
// application/octet-stream (an iPhone saves a blob without a name as
// "Unknown"). Run in every document before its own scripts.
function recordDownloads() {
  const types = new Map();
  window.downloadsMade = [];
  const create = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    const url = create.call(URL, blob);
    types.set(url, blob.type);
    return url;
  };
  window.typeOfUrl = (url) => types.get(url);
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    window.downloadsMade.push({ name: this.download, type: types.get(this.href) });
    return click.call(this);
  };
}

test('served: the pickers take any file, and every download is named and of type application/octet-stream', async (t) => {
  const { page, close } = await open(WAYS[0], 'en-US', { prepare: (p) => p.evaluateOnNewDocument(recordDownloads) });
  t.after(close);
  const accepting = await page.$$eval('input[type=file]', (inputs) => inputs.filter((input) => input.hasAttribute('accept')).map((input) => input.id));
  assert.deepEqual(accepting, [], 'pickers with an accept list');
  await pickFiles(page, usualInputs());
  await run(page);
  const offered = await page.$$eval('#images a', (links) => links.map((link) => ({ name: link.download, type: window.typeOfUrl(link.href) })));
  assert.deepEqual(offered, ['SUBSYSCG.ROM', 'SUBSYS_A.ROM', 'SUBSYS_B.ROM', 'INITIATE.ROM'].map((name) => ({ name, type: 'application/octet-stream' })));
  await save(page, () => page.click('#save-all'), 'all images as a zip');
  assert.deepEqual(await page.evaluate(() => window.downloadsMade), [{ name: 'quorvel-v2-images.zip', type: 'application/octet-stream' }]);
});

// MiniBrowser started without a driver writes its console out: a reader of
// either language opens index.html (a Japanese one is sent on at once) and
// the page starts, as the service worker's request shows, with no error,
// of the page or of the browser.
test('served: WebKit\'s own console shows no error, in either language', { skip: KIND === 'webkit' ? undefined : 'the console of MiniBrowser, WebKit\'s' }, async (t) => {
  for (const locale of ['en-US', 'ja-JP']) {
    const own = await serveSite(site, { scriptDelay: 150 });
    t.after(() => own.close());
    stepTo('reading MiniBrowser\'s console in ' + locale);
    const said = await consoleOf({ ...WEBKIT, locale, scratch }, own.url, () => own.log.some((entry) => entry.path === '/service-worker.js'));
    assert.deepEqual(said.split('\n').filter((line) => /CONSOLE (JS )?ERROR|CONSOLE WARN/.test(line)), [], locale + ': the console');
    if (locale === 'ja-JP') sentOnFirst(own.log);
    await own.close();
  }
});

test('each page holds a description of its own, in its language', () => {
  for (const [file, lang] of [['index.html', 'en'], ['index.ja.html', 'ja']]) {
    const html = fs.readFileSync(path.join(site, file), 'utf8');
    assert.match(html, new RegExp(`<html lang="${lang}">`));
    const description = /<meta name="description" content="([^"]+)">/.exec(html);
    assert.ok(description && description[1].length > 40, file + ' has no description');
    assert.doesNotMatch(html, /@[A-Z]+@/, file + ' keeps a placeholder');
  }
});

for (const [locale, name] of [['en-US', 'quorvel-v2gen: Quorvel V2 ROM images from the V1 files'], ['ja-JP', 'quorvel-v2gen: Quorvel V1 用のファイルから V2 用の ROM イメージを作る']]) {
  test('served: installable as an app, named in the language of the page, ' + locale, { skip: chromiumOnly }, async () => {
    const { page, close } = await openKept(server, locale, { defaultContext: true });
    const session = await page.createCDPSession();
    let errors = [];
    stepTo('waiting until the browser finds the page installable');
    for (let i = 0; i < 300; i++) {
      ({ installabilityErrors: errors } = await session.send('Page.getInstallabilityErrors'));
      if (errors.length === 0) break;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.deepEqual(errors, []);
    const { url, data } = await session.send('Page.getAppManifest');
    assert.ok(url.endsWith('manifest.' + locale.slice(0, 2) + '.webmanifest'), url);
    assert.equal(JSON.parse(data).name, name);
    await close();
  });
}

// Makes the READMEs' pictures of the page from the built site, in headless
// Chromium: each language at a computer's size (the whole page after a run)
// and at a phone's (the screen after Run), and records in
// doc/screenshots.sha256 what they were made from, so that the documents'
// test finds a picture that no longer shows the page.
// usage: node doc/screenshots.mjs SITE NODE_MODULES CHROMIUM
//   SITE: build-tests/web/site; NODE_MODULES: build-tests/web/npm/node_modules
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, requireFrom, serveSite, usualInputs, writeFolder } from '../tests/web/harness.mjs';

const [site, nodeModules, chromium] = process.argv.slice(2);
if (!chromium) throw new Error('usage: node doc/screenshots.mjs SITE NODE_MODULES CHROMIUM');
const source = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
// What the pictures show: the page's words and its look.
const SOURCES = ['web/index.html', 'web/style.css', 'web/texts.js'];
const SIZES = {
  '': { width: 900, height: 800, fullPage: true },
  '-phone': { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true, fullPage: false },
};

const puppeteer = requireFrom(nodeModules)('puppeteer-core');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-screenshots-'));
const dumps = writeFolder(scratch, usualInputs());
const server = await serveSite(site);
const made = [];
try {
  for (const [locale, suffix] of [['en-US', ''], ['ja-JP', '.ja']]) {
    const browser = await launchBrowser(puppeteer, 'chrome', chromium, locale);
    try {
      for (const [size, { fullPage, ...viewport }] of Object.entries(SIZES)) {
        const page = await browser.newPage();
        await page.setViewport(viewport);
        await page.goto(server.url);
        await (await page.$('#files')).uploadFile(...Object.keys(usualInputs()).map((name) => path.join(dumps, name)));
        await page.waitForSelector('#run:enabled');
        await page.waitForFunction(() => document.querySelectorAll('dl.checksums[data-pending]').length === 0);
        await page.click('#run');
        await page.waitForSelector('#outcome.succeeded');
        await page.waitForFunction(() => document.querySelectorAll('dl.checksums[data-pending]').length === 0);
        const name = `doc/web-page${size}${suffix}.png`;
        await page.screenshot({ path: path.join(source, name), fullPage });
        made.push(name);
        await page.close();
      }
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
}
const sha256 = (name) => crypto.createHash('sha256').update(fs.readFileSync(path.join(source, name))).digest('hex');
const record = [...SOURCES, ...made].map((name) => `${sha256(name)}  ${name}\n`).join('');
fs.writeFileSync(path.join(source, 'doc/screenshots.sha256'), record);
console.log('made ' + made.join(', ') + ' and doc/screenshots.sha256');

// The library's npm package as a JavaScript user takes it: the tarball holds
// the package's files and nothing else, and lints clean; installed from it
// with no network, its types accept the documented TypeScript program and
// refuse each misuse, their codes are the C header's, and esbuild bundles
// the documented page, which in headless Chromium shows the SHA-1 of the
// native command's images. (The Node example runs in library-example.test.mjs.)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { installPackage, launchBrowser, requireFrom, serveSite, usualInputs, writeFolder } from './harness.mjs';

const tarball = process.env.QUORVEL_PACKAGE;
const assembled = process.env.QUORVEL_PACKAGE_FOLDER;
const nodeModules = process.env.QUORVEL_NODE_MODULES;
const native = process.env.QUORVEL_V2GEN;
const source = process.env.QUORVEL_SOURCE_DIR;
const chromium = process.env.QUORVEL_CHROMIUM;
const npm = process.env.QUORVEL_NPM || 'npm';
const fromNodeModules = requireFrom(nodeModules);

const FILES = ['LICENSE', 'README.md', 'index.d.ts', 'package.json', 'quorvel-v2gen.mjs'];
let project;
before(() => {
  project = installPackage(tarball);
});
after(() => fs.rmSync(project, { recursive: true, force: true }));

function run(command, args, options = {}) {
  return spawnSync(command, args, { encoding: 'utf8', ...options });
}

test('the tarball holds the package\'s files and nothing else, as npm pack --dry-run lists them', () => {
  const listing = run('tar', ['-tzf', tarball]);
  assert.equal(listing.status, 0, listing.stderr);
  assert.deepEqual(listing.stdout.trim().split('\n').sort(), FILES.map((file) => 'package/' + file));
  const dryRun = run(npm, ['pack', '--dry-run', '--json', '--ignore-scripts'], { cwd: assembled });
  assert.equal(dryRun.status, 0, dryRun.stderr);
  assert.deepEqual(JSON.parse(dryRun.stdout)[0].files.map((file) => file.path).sort(), FILES);
});

test('publint finds no fault in the tarball, nor npm pkg fix in its package.json', async () => {
  const { publint } = await import(fromNodeModules.resolve('publint'));
  const { formatMessage } = await import(fromNodeModules.resolve('publint/utils'));
  const packed = fs.readFileSync(tarball);
  // The files as the tarball holds them, so that an entry point left out is found.
  const { messages, pkg } = await publint({
    level: 'suggestion', strict: true,
    pack: { tarball: packed.buffer.slice(packed.byteOffset, packed.byteOffset + packed.length) },
  });
  assert.deepEqual(messages.map((message) => formatMessage(message, pkg)), []);
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-pkg-fix-'));
  const manifest = fs.readFileSync(path.join(project, 'node_modules/quorvel-v2gen/package.json'), 'utf8');
  fs.writeFileSync(path.join(copy, 'package.json'), manifest);
  const fixed = run(npm, ['pkg', 'fix'], { cwd: copy });
  assert.equal(fixed.status, 0, fixed.stderr);
  assert.deepEqual(JSON.parse(fs.readFileSync(path.join(copy, 'package.json'), 'utf8')), JSON.parse(manifest));
  fs.rmSync(copy, { recursive: true });
});

test('the types\' codes, and the module\'s, are the C header\'s qv2gen_code in its order', () => {
  const header = fs.readFileSync(path.join(source, 'romimage/include/quorvel/v2gen.h'), 'utf8');
  const enumBody = header.match(/typedef enum \{([^}]*)\} qv2gen_code;/)[1];
  const codes = [...enumBody.matchAll(/\bQV2GEN_([A-Z_]+) = \d+/g)].map(([, name]) => name.toLowerCase().replaceAll('_', '-'));
  assert.ok(codes.length > 10, 'no codes read from the header');
  const types = fs.readFileSync(path.join(project, 'node_modules/quorvel-v2gen/index.d.ts'), 'utf8');
  const union = types.match(/export type Code =([^;]*);/)[1];
  assert.deepEqual([...union.matchAll(/'([a-z-]+)'/g)].map(([, code]) => code), codes);
  const api = fs.readFileSync(path.join(source, 'web/v2gen-api.js'), 'utf8');
  assert.deepEqual([...api.match(/const CODES = \[([^\]]*)\]/)[1].matchAll(/'([a-z-]+)'/g)].map(([, code]) => code), codes);
});

// tsc --strict on one program in the installed project: its diagnostics, by line.
function typeCheck(program, name) {
  fs.copyFileSync(program, path.join(project, name));
  const tsc = path.join(path.dirname(fromNodeModules.resolve('typescript/package.json')), 'bin', 'tsc');
  const done = run(process.execPath, [tsc, '--strict', '--noEmit', '--module', 'nodenext', '--target', 'es2022',
    '--lib', 'es2022,dom', '--types', '', '--pretty', 'false', name], { cwd: project });
  const reported = [...done.stdout.matchAll(new RegExp(`^${name.replace('.', '\\.')}\\((\\d+),\\d+\\): error (TS\\d+)`, 'gm'))];
  return { status: done.status, output: done.stdout + done.stderr, lines: reported.map(([, line]) => Number(line)) };
}

test('tsc --strict accepts the documented TypeScript program', () => {
  const checked = typeCheck(path.join(source, 'doc/library-example.ts'), 'typed.ts');
  assert.equal(checked.output, '');
  assert.equal(checked.status, 0);
});

// doc/library.md sums the types up (and so does the package's README, cut
// from it): each type of that summary, compiled as a declaration file, and
// the package's of the same name are assignable each to the other, so that a
// caller written from either compiles against both.
test('the types that doc/library.md sums up are the package\'s, each assignable to the other', () => {
  const documented = fs.readFileSync(path.join(source, 'doc/library.md'), 'utf8');
  const block = documented.match(/in\s+short:\n\n```ts\n([\s\S]*?)\n```/)[1];
  const names = [...block.matchAll(/^(?:type|interface) (\w+)/gm)].map(([, name]) => name);
  assert.ok(names.includes('Result') && names.includes('Diagnostic'), 'no summary read: ' + names.join(', '));
  // The summary names the codes' union without spelling it out: the package's.
  fs.writeFileSync(path.join(project, 'summary.d.ts'),
    "import type { Code } from 'quorvel-v2gen';\n" + block.replace(/^(type|interface) /gm, 'export $1 '));
  const checks = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-summary-')), 'summary-check.ts');
  fs.writeFileSync(checks, [
    "import type * as Package from 'quorvel-v2gen';",
    "import type * as Summary from './summary.js';",
    'type Both<A, B> = [A] extends [B] ? ([B] extends [A] ? true : false) : false;',
    ...names.map((name) => `export const same${name}: Both<Summary.${name}, Package.${name}> = true;`),
    'export const sameDefault: Both<typeof Summary.default, typeof Package.default> = true;',
    '',
  ].join('\n'));
  const checked = typeCheck(checks, 'summary-check.ts');
  fs.rmSync(path.dirname(checks), { recursive: true });
  assert.equal(checked.output, '');
  assert.equal(checked.status, 0);
});

test('tsc --strict refuses each misuse of the API, and nothing else', () => {
  const program = path.join(source, 'tests/web/package/misuse.ts');
  const marked = fs.readFileSync(program, 'utf8').split('\n')
    .flatMap((line, index) => (/\/\/ refused: /.test(line) ? [index + 1] : []));
  assert.ok(marked.length >= 4, 'no misuse is marked');
  const checked = typeCheck(program, 'misuse.ts');
  assert.notEqual(checked.status, 0, 'tsc accepted every misuse');
  assert.deepEqual([...new Set(checked.lines)], marked, checked.output);
});

test('esbuild bundles the documented page, which shows in Chromium the SHA-1 of the native command\'s images', async (t) => {
  if (!chromium) {
    t.skip('Chromium is not installed');
    return;
  }
  const site = fs.mkdtempSync(path.join(project, 'site-'));
  fs.copyFileSync(path.join(source, 'doc/library-example-page.js'), path.join(project, 'library-example-page.js'));
  const esbuild = fromNodeModules('esbuild');
  const built = await esbuild.build({
    entryPoints: [path.join(project, 'library-example-page.js')], bundle: true, format: 'esm',
    outfile: path.join(site, 'page.js'), logLevel: 'silent',
  });
  assert.deepEqual(built.warnings, []);
  fs.writeFileSync(path.join(site, 'index.html'), '<!DOCTYPE html><html><head><meta charset="utf-8"><title>V2 images</title><link rel="icon" href="data:,">'
    + '<script type="module" src="page.js"></script></head><body><input type="file" id="dumps" multiple><ul id="images"></ul></body></html>');

  const inputs = usualInputs();
  const folder = writeFolder(project, inputs);
  const made = writeFolder(project, inputs); // the native command's, apart from the files the page is given
  const command = run(native, [], { cwd: made });
  assert.equal(command.status, 0, command.stderr);
  const expected = ['INITIATE.ROM', 'SUBSYSCG.ROM', 'SUBSYS_A.ROM', 'SUBSYS_B.ROM'].map((name) =>
    `${name} ${crypto.createHash('sha1').update(fs.readFileSync(path.join(made, name))).digest('hex')}`);

  const server = await serveSite(site);
  const puppeteer = fromNodeModules('puppeteer-core');
  const browser = await launchBrowser(puppeteer, 'chrome', chromium);
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(server.url);
    const picker = await page.waitForSelector('#dumps');
    await picker.uploadFile(...Object.keys(inputs).map((name) => path.join(folder, name)));
    await page.waitForFunction(() => /Succeed|Error!/.test(document.querySelector('#images').textContent), { timeout: 60000 });
    const lines = await page.$$eval('#images li', (items) => items.map((item) => item.textContent));
    assert.equal(lines.pop(), 'Succeed to generate V2 files!');
    assert.deepEqual(lines.sort(), expected);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    await server.close();
  }
});

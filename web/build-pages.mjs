// Builds the site's pages, one per language, with every word in the HTML, so
// that the first paint is the final page: index.html (English, which sends a
// reader whose browser asks for Japanese to the other) and index.ja.html.
// Also joins the page's modules, from app.js, into page.js: one classic
// script, one request for all, minified, with its source map beside it.
// usage: node build-pages.mjs SOURCE_FOLDER SITE_FOLDER NODE_MODULES
import crypto from 'node:crypto';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [source, site, nodeModules] = process.argv.slice(2);
const read = (name) => fs.readFileSync(path.join(source, name), 'utf8');

const { TEXTS: texts } = await import(pathToFileURL(path.resolve(source, 'texts.js')).href);
const { INPUTS } = await import(pathToFileURL(path.resolve(source, 'inputs.js')).href);
const esbuild = createRequire(path.resolve(nodeModules, 'index.js'))('esbuild');

// The English page alone looks at the reader's language, first of all and in
// the page itself, so that a Japanese reader's next request is the Japanese
// page, not a script; the policy allows that one script by its hash.
const LANGUAGE = read('language.js');
const LANGUAGE_HASH = "'sha256-" + crypto.createHash('sha256').update(LANGUAGE).digest('base64') + "'";

const escape = (value) => String(value).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

function page(lang) {
  const text = texts[lang];
  let html = read('index.html');
  const put = (pattern, value) => {
    if (!pattern.test(html)) throw new Error('index.html has no ' + pattern);
    html = html.replace(pattern, value);
  };
  put(/<html lang="en">/, `<html lang="${lang}">`);
  put(/<title>[^<]*<\/title>/, `<title>${escape(text.title)}</title>`);
  put(/@DESCRIPTION@/g, escape(text.description));
  put(/@TITLE@/g, escape(text.title));
  put(/@LOCALE@/, lang === 'ja' ? 'ja_JP' : 'en_US');
  put(/<!-- @LANGUAGE@ -->\n/, lang === 'en' ? '<script>' + LANGUAGE + '</script>\n' : '');
  if (lang === 'en') put(/script-src 'self'/, "script-src 'self' " + LANGUAGE_HASH);
  // Each element that names a text holds it.
  html = html.replace(/(<([a-z0-9]+)\b[^>]*\bdata-text="(\w+)"[^>]*>)[^<]*(<\/\2>)/g, (whole, open, tag, key, close) => {
    if (typeof text[key] !== 'string') throw new Error('no text ' + key);
    return open + escape(text[key]) + close;
  });
  html = html.replace(/\bdata-label="(\w+)"/g, (whole, key) => `aria-label="${escape(text[key])}"`);
  // The link to the page in the other language: a Japanese reader who
  // chooses English stays there (language.js reads the "#en").
  put(/@OTHER_PAGE@/, lang === 'ja' ? 'index.html#en' : 'index.ja.html');
  put(/@OTHER_LANG@/g, lang === 'ja' ? 'en' : 'ja');
  // The table of the files needed, none chosen yet, each row with a picker
  // of its own that takes a file of any name; the page fills in the rest.
  const rows = INPUTS.map((name) => `<tr class="missing" data-input="${name}"><th scope="row">${name}</th>`
    + `<td class="file">${escape(text.notChosen)}</td><td class="size"></td>`
    + `<td class="pick"><button type="button" aria-label="${escape(text.pickLabel(name))}">${escape(text.pick)}</button>`
    + `<input type="file" class="visually-hidden" tabindex="-1" aria-label="${escape(text.pickLabel(name))}"></td></tr>`);
  put(/<tbody><\/tbody>/, '<tbody>' + rows.join('') + '</tbody>');
  return html;
}

fs.writeFileSync(path.join(site, 'index.html'), page('en'));
fs.writeFileSync(path.join(site, 'index.ja.html'), page('ja'));
// Built as if beside its sources, so that the map names them by their own
// names whatever folder the build is in, and two builds give the same bytes.
const bundle = esbuild.buildSync({
  entryPoints: [path.join(source, 'app.js')],
  outfile: path.join(source, 'page.js'),
  bundle: true,
  format: 'iife',
  minify: true,
  sourcemap: 'linked',
  charset: 'utf8',
  write: false,
  logLevel: 'error',
});
for (const file of bundle.outputFiles) fs.writeFileSync(path.join(site, path.basename(file.path)), file.contents);

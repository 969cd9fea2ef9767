// Every Markdown document of the source, parsed as a renderer parses it
// (commonmark.js, the CommonMark reference): a code fence left open turns the
// rest of a document into one block of code, and a heading of the source that
// does not come out as a heading is lost from its reader's outline.
// Environment: QUORVEL_SOURCE_DIR (the source tree), QUORVEL_NODE_MODULES.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { requireFrom } from './harness.mjs';

const source = process.env.QUORVEL_SOURCE_DIR;
const { Parser } = requireFrom(process.env.QUORVEL_NODE_MODULES)('commonmark');

// The documents, found by walking the tree (a source archive has no git):
// none under a build's folder or a package's.
function documents(folder = source) {
  return fs.readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) return /^(\.|node_modules$|build)/.test(entry.name) ? [] : documents(full);
    return entry.name.endsWith('.md') ? [path.relative(source, full)] : [];
  });
}

const ATX_HEADING = /^ {0,3}#{1,6}(?:[ \t]|$)/;
// The languages of a code block in which a line '# ...' is a comment, not a heading.
const HASH_COMMENTS = new Set(['', 'sh', 'bash', 'shell', 'console', 'cmake', 'python', 'text', 'make', 'powershell', 'yaml', 'toml', 'ini', 'perl']);
const OPENING_FENCE = /^ {0,3}(`{3,}|~{3,})/;
const CLOSING_FENCE = /^ {0,3}(`{3,}|~{3,})[ \t]*$/;

// The faults of one document's text, each naming its line.
function markdownFaults(text) {
  const lines = text.split('\n');
  const faults = [];
  const headings = new Set();
  // Lines where a '#' is code or HTML, as the writer meant it.
  const quoted = new Set();
  const walker = new Parser().parse(text).walker();
  for (let event = walker.next(); event; event = walker.next()) {
    const { node, entering } = event;
    if (!entering || !node.sourcepos) continue;
    const [[first], [last]] = node.sourcepos;
    if (node.type === 'heading') headings.add(first);
    // A fenced block is told from an indented one by its first line.
    const opening = node.type === 'code_block' ? lines[first - 1].match(OPENING_FENCE) : null;
    if (opening) {
      const closing = lines[last - 1].match(CLOSING_FENCE);
      if (last === first || !closing || closing[1][0] !== opening[1][0] || closing[1].length < opening[1].length) {
        faults.push(`line ${first}: a code fence that never closes`);
        continue;
      }
    }
    // Within a fence, a line that opens a fence with a language is the next
    // block's opening: the fence before it was left open and has taken the
    // text between for code. A '# ' line is code only where '#' is a comment.
    if (opening) {
      for (let line = first + 1; line < last; line++) {
        if (/^ {0,3}(?:`{3,}|~{3,})[ \t]*\w/.test(lines[line - 1])) faults.push(`line ${first}: a code fence left open, closed only at line ${last}`);
      }
      if (!HASH_COMMENTS.has((node.info || '').split(/\s/)[0].toLowerCase())) continue;
    }
    if (node.type === 'code_block' || node.type === 'html_block') {
      for (let line = first; line <= last; line++) quoted.add(line);
    }
  }
  lines.forEach((line, index) => {
    const number = index + 1;
    if (ATX_HEADING.test(line) && !headings.has(number) && !quoted.has(number)) {
      faults.push(`line ${number}: "${line}" is not a heading`);
    }
  });
  return faults;
}

test('every Markdown document renders as written: each fence closed, each heading a heading', () => {
  const found = documents();
  assert.ok(found.includes('README.md') && found.includes(path.join('doc', 'library.md')), 'documents not found: ' + found.join(', '));
  for (const name of found) {
    assert.deepEqual(markdownFaults(fs.readFileSync(path.join(source, name), 'utf8')), [], name);
  }
});

// The checks themselves, on small documents with the faults they look for.
test('the checks find a fence left open and a heading lost, and pass code and HTML', () => {
  const CASES = [
    ['# Title\n\ntext\n\n```js\ncode\n```\n\n## Next\n', []],
    ['# Title\n\n```js\n## In JavaScript\n\ntext\n', ['line 3: a code fence that never closes', 'line 4: "## In JavaScript" is not a heading']],
    ['````\ncode\n```\n', ['line 1: a code fence that never closes']],
    ['```sh\n# a comment\n```\n\n    # indented code\n\n<!-- only in the zip:\n# a heading there\n-->\n', []],
    ['~~~\ncode\n~~~\n', []],
    // A fence left open until the next block's closing fence.
    ['```js\n## In JavaScript\n\n```ts\ntype A = 1;\n```\n', ['line 1: a code fence left open, closed only at line 6', 'line 2: "## In JavaScript" is not a heading']],
  ];
  for (const [text, expected] of CASES) assert.deepEqual(markdownFaults(text), expected, text);
});

// The page's modules imported under Node, as the page's build imports them:
// the texts of both languages, and a pick of plain files read into the
// inputs (no .zip here: the zip library is the page's, loaded by a script).
// Environment: QUORVEL_SOURCE_DIR (the source tree).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const web = path.join(process.env.QUORVEL_SOURCE_DIR || '.', 'web');
const { TEXTS } = await import(pathToFileURL(path.join(web, 'texts.js')).href);
const { INPUTS, readChoice } = await import(pathToFileURL(path.join(web, 'inputs.js')).href);

const file = (name, size, fill = 1) => ({ file: new File([new Uint8Array(size).fill(fill)], name), path: name });

test('texts: both languages have every text, of the same kind', () => {
  assert.deepEqual(Object.keys(TEXTS).sort(), ['en', 'ja']);
  assert.deepEqual(Object.keys(TEXTS.ja).sort(), Object.keys(TEXTS.en).sort());
  for (const [key, value] of Object.entries(TEXTS.en)) assert.equal(typeof TEXTS.ja[key], typeof value, key);
});

for (const lang of ['en', 'ja']) {
  const text = TEXTS[lang];
  const CHOICES = [
    {
      name: 'the four dumps, in any case of letters, other files left out',
      files: [file('subsys_c.rom', 10240), file('INITIATE.BIN', 4000), file('Boot_Bas.Rom', 512), file('BOOT_DOS.ROM', 512), file('notes.txt', 5)],
      taken: { 'SUBSYS_C.ROM': 10240, 'INITIATE.BIN': 4000, 'BOOT_BAS.ROM': 512, 'BOOT_DOS.ROM': 512 },
      refused: [],
      problems: [],
    },
    {
      name: 'two files for one name: neither is taken',
      files: [file('a/SUBSYS_C.ROM', 10240), file('b/subsys_c.rom', 10240, 2), file('BOOT_DOS.ROM', 512)],
      taken: { 'BOOT_DOS.ROM': 512 },
      refused: ['SUBSYS_C.ROM'],
      problems: [text.duplicate('SUBSYS_C.ROM', ['a/SUBSYS_C.ROM', 'b/subsys_c.rom'])],
    },
    {
      name: 'nothing that the tool reads',
      files: [file('readme.txt', 10)],
      taken: {},
      refused: [],
      problems: [text.nothingChosen],
    },
  ];
  for (const c of CHOICES) {
    test(`inputs, ${lang}: ${c.name}`, async () => {
      const { taken, refused, problems } = await readChoice(c.files, text);
      assert.deepEqual(Object.fromEntries([...taken].map(([name, chosen]) => [name, chosen.size])), c.taken);
      for (const name of taken.keys()) assert.ok(INPUTS.includes(name), name);
      assert.deepEqual(refused, c.refused);
      assert.deepEqual(problems, c.problems);
    });
  }
}

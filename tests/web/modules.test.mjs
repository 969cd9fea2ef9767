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
const { INPUTS, copyOf, readChoice, readFor } = await import(pathToFileURL(path.join(web, 'inputs.js')).href);

const file = (name, size, fill = 1) => ({ file: new File([new Uint8Array(size).fill(fill)], name), path: name });

test('texts: both languages have every text, of the same kind', () => {
  assert.deepEqual(Object.keys(TEXTS).sort(), ['en', 'ja']);
  assert.deepEqual(Object.keys(TEXTS.ja).sort(), Object.keys(TEXTS.en).sort());
  for (const [key, value] of Object.entries(TEXTS.en)) assert.equal(typeof TEXTS.ja[key], typeof value, key);
});

// A second download's name, as browsers and an iPhone's Files give it, leads
// to the file it is a copy of; other names lead nowhere.
test('copyOf: the needed file that a renamed copy stands for', () => {
  const CASES = [
    ['BOOT_DOS (1).ROM', 'BOOT_DOS.ROM'],
    ['boot_dos (12).rom', 'BOOT_DOS.ROM'],
    ['BOOT_DOS 2.ROM', 'BOOT_DOS.ROM'],
    ['dumps/SUBSYS_C (1).ROM', 'SUBSYS_C.ROM'],
    ['INITIATE 3.BIN', 'INITIATE.BIN'],
    ['BOOT_DOS.ROM', 'BOOT_DOS.ROM'],
    ['BOOT_DOS(1).ROM', undefined],
    ['BOOT_DOS (1).ROM.txt', undefined],
    ['BOOT_DOSX (1).ROM', undefined],
    ['notes.txt', undefined],
  ];
  for (const [label, expected] of CASES) assert.equal(copyOf(label), expected, label);
});

for (const lang of ['en', 'ja']) {
  const text = TEXTS[lang];
  const CHOICES = [
    {
      name: 'the four dumps, in any case of letters; another file picked with them is named as not used',
      files: [file('subsys_c.rom', 10240), file('INITIATE.BIN', 4000), file('Boot_Bas.Rom', 512), file('BOOT_DOS.ROM', 512), file('notes.txt', 5)],
      taken: { 'SUBSYS_C.ROM': 10240, 'INITIATE.BIN': 4000, 'BOOT_BAS.ROM': 512, 'BOOT_DOS.ROM': 512 },
      refused: [],
      problems: [],
      unused: [text.unknownName('notes.txt')],
    },
    {
      name: 'two files for one name: neither is taken',
      files: [file('a/SUBSYS_C.ROM', 10240), file('b/subsys_c.rom', 10240, 2), file('BOOT_DOS.ROM', 512)],
      taken: { 'BOOT_DOS.ROM': 512 },
      refused: ['SUBSYS_C.ROM'],
      problems: [text.duplicate('SUBSYS_C.ROM', ['a/SUBSYS_C.ROM', 'b/subsys_c.rom'])],
    },
    {
      name: 'a file picked by itself under another name: named as not used',
      files: [file('BOOT_DOS (1).ROM', 512), file('BOOT_BAS.ROM', 512)],
      taken: { 'BOOT_BAS.ROM': 512 },
      refused: [],
      problems: [],
      unused: [text.unknownName('BOOT_DOS (1).ROM', 'BOOT_DOS.ROM')],
    },
    {
      name: 'a folder with nothing that the tool reads',
      files: [file('dumps/readme.txt', 10)],
      taken: {},
      refused: [],
      problems: [text.nothingChosen],
    },
  ];
  for (const c of CHOICES) {
    test(`inputs, ${lang}: ${c.name}`, async () => {
      const { taken, refused, problems, unused } = await readChoice(c.files, text);
      assert.deepEqual(Object.fromEntries([...taken].map(([name, chosen]) => [name, chosen.size])), c.taken);
      for (const name of taken.keys()) assert.ok(INPUTS.includes(name), name);
      assert.deepEqual(refused, c.refused);
      assert.deepEqual(problems, c.problems);
      assert.deepEqual(unused, c.unused || []);
    });
  }

  // A row's picker takes a file of any name for its input, within the same limit.
  test(`inputs, ${lang}: a file picked for an input, whatever its name`, async () => {
    const picked = await readFor('BOOT_DOS.ROM', new File([new Uint8Array(512).fill(3)], 'BOOT_DOS 2.ROM'), text);
    assert.deepEqual([...picked.taken].map(([name, chosen]) => [name, chosen.label, chosen.size]), [['BOOT_DOS.ROM', 'BOOT_DOS 2.ROM', 512]]);
    assert.deepEqual([picked.refused, picked.problems, picked.unused], [[], [], []]);
    const huge = { name: 'huge.bin', size: 64 * 1024 * 1024 + 1, arrayBuffer: () => assert.fail('read past the limit') };
    const refused = await readFor('INITIATE.BIN', huge, text);
    assert.deepEqual([refused.taken.size, refused.refused], [0, ['INITIATE.BIN']]);
    assert.deepEqual(refused.problems, [text.tooLarge('huge.bin', 64 * 1024 * 1024 + 1, 64 * 1024 * 1024)]);
  });
}

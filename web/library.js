// The quorvel-v2gen library's module for the page, and what the page asks of
// it besides a run: the warnings that the tool will give about the dumps
// chosen so far, before any run.
import { INPUTS } from './inputs.js';
import { loadScript } from './load.js';

// Made once, when files are first chosen or at the first run, whichever
// comes first, so that it never holds up the page's first screen: a run
// keeps nothing in it.
let library = null;
export function loadLibrary() {
  if (!library) {
    library = loadScript('quorvel-v2gen.js').then(() => QuorvelV2Gen());
    library.catch(() => { library = null; });
  }
  return library;
}

// Stand-ins, at the usual sizes, for the files not chosen yet: bytes unlike
// any dump's and unlike each other's, about which the tool warns nothing.
const STAND_IN_SIZES = [10240, 4096, 512, 512];
function standIn(index) {
  const bytes = new Uint8Array(STAND_IN_SIZES[index]);
  for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 131 + index * 29 + 7 + (i >> 8)) & 0xff;
  return bytes;
}

// The tool run on the dumps chosen (name -> { bytes }), with stand-ins for
// the rest: for each dump, the words of each warning about it after its
// "NAME: ", in the language given.
export async function foreseeWarnings(dumps, compatible, language) {
  const v2gen = await loadLibrary();
  const inputs = {};
  INPUTS.forEach((name, index) => { inputs[name] = dumps.has(name) ? dumps.get(name).bytes : standIn(index); });
  const found = new Map();
  for (const d of v2gen.generate(inputs, { compatible }).diagnostics) {
    if (d.kind !== 'warning' || !dumps.has(d.file)) continue;
    const line = d.text(language);
    const words = line.slice(line.indexOf(d.file + ': ') + d.file.length + 2);
    found.set(d.file, [...(found.get(d.file) || []), words]);
  }
  return found;
}

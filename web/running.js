// Step 2: runs the tool on the dumps chosen, says how it ended where the eye
// is, and folds away what the command printed.
import { chosen, choice, missingInputs } from './choosing.js';
import { $, lang, text, narrow } from './here.js';
import { reasonOf } from './inputs.js';
import { loadLibrary } from './library.js';
import { clearSaving, offer, writeIntoFolder } from './saving.js';

// The command's own lines on standard output, as it prints them (its two
// Japanese lines are Shift_JIS bytes there).
const MODE_LINE = 'Generate compatible ROM mode';
const BANNER = [
  'Quorvel File generator for V2 v0.3',
  'このプログラムは、Quorvel V1用のファイルから、V2に必要なファイルを作り出すプログラムです',
  '同じディレクトリに、V1用の以下のファイルが必要です',
  'BOOT_BAS.ROM, BOOT_DOS.ROM, SUBSYS_C.ROM',
];

export function clearResult() {
  clearSaving();
  $('console-section').hidden = true;
  say('', '');
}

function say(words, kind) {
  const outcome = $('outcome');
  outcome.textContent = words;
  outcome.className = 'outcome' + (kind ? ' ' + kind : '');
}

// The outcome, and the control that saves the images right under it, on
// the screen and the outcome focused: after a tap at the screen's bottom
// edge, the answer is not below it.
function bringIntoView() {
  const result = $('result');
  const box = result.getBoundingClientRect();
  if (box.top < 0 || box.bottom > window.innerHeight) result.scrollIntoView({ block: box.height > window.innerHeight ? 'start' : 'center' });
  $('outcome').focus({ preventScroll: true });
}

// Lets the browser paint ("Working…") before the tool takes the thread.
function nextPaint() {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

async function runTool(compatible) {
  const v2gen = await loadLibrary();
  const inputs = {};
  for (const [name, file] of chosen) inputs[name] = file.bytes;
  const result = v2gen.generate(inputs, { compatible });
  const out = [...(compatible ? [MODE_LINE] : []), ...BANNER, result.succeeded ? 'Succeed to generate V2 files!' : 'Error!'];
  return { ...result, out: out.map((line) => line + '\n').join('') };
}

// The files that the warnings name, each once.
function warnedFiles(diagnostics) {
  const names = [];
  for (const d of diagnostics) if (d.kind === 'warning' && !names.includes(d.file)) names.push(d.file);
  return names;
}

export async function run() {
  clearResult();
  if (choice.problems.length > 0) {
    say(text.fixFirst, 'failed');
    bringIntoView();
    return;
  }
  $('run').disabled = true;
  say(text.working, 'working');
  await nextPaint();
  const compatible = $('compatible').checked;
  let result;
  try {
    result = await runTool(compatible);
  } catch (error) {
    say(text.crashed(reasonOf(error)), 'failed');
    bringIntoView();
    return;
  } finally {
    $('run').disabled = false;
  }
  showConsole(result);
  const warnings = result.diagnostics.filter((d) => d.kind === 'warning').length;
  const missing = missingInputs();
  if (!result.succeeded) say(missing.length > 0 ? text.missing(missing) : text.failed, 'failed');
  else if (warnings > 0) say(text.warned(warnings, warnedFiles(result.diagnostics)), 'succeeded warned');
  else say((choice.writeFolder ? text.succeededIntoFolder : text.succeeded)(compatible), 'succeeded');
  if (result.succeeded) offer(result.images, choice.writeFolder === null);
  bringIntoView();
  if (result.succeeded && choice.writeFolder) {
    $('run').disabled = true;
    try {
      await writeIntoFolder(choice.writeFolder, result.images);
    } finally {
      $('run').disabled = false;
    }
  }
}

function showConsole(result) {
  const part = $('console-section');
  part.hidden = false;
  part.open = !narrow();
  $('stdout').textContent = result.out;
  const list = $('stderr');
  list.replaceChildren();
  for (const d of result.diagnostics) {
    const item = document.createElement('li');
    item.textContent = d.text(lang);
    item.className = d.kind === 'warning' ? 'warning' : 'diagnostic';
    list.append(item);
  }
  $('stderr-part').hidden = result.diagnostics.length === 0;
}

// Step 1: the dumps that the user picks or drops, with the one control, a
// folder, or a row's own picker; what the page knows of them before the run;
// and what is still missing, said where the eye is.
import { checksumList } from './checksum-list.js';
import { available as folderAvailable, pickFolder, filesOf } from './folder.js';
import { $, lang, text, reveal } from './here.js';
import { INPUTS, readChoice, readFor, fromInput, fromDrop, reasonOf } from './inputs.js';
import { foreseeWarnings } from './library.js';

// name -> { label, size, bytes, warnings } for each V1 file chosen.
export const chosen = new Map();
// What the last pick left to say: problems, which a run waits on, and notes
// on the files that it did not use. writeFolder: the folder chosen for
// reading and writing, while every chosen dump is from it; the images of a
// successful run are written into it.
export const choice = { problems: [], notes: [], writeFolder: null };

export const missingInputs = () => INPUTS.filter((name) => !chosen.has(name));

// What to do when the choice changes: the result of an earlier run is gone.
let changed = () => {};

// Every change of the choice goes through here. Run waits until what was
// picked is read and checked; what was read shows at once, and the table is
// brought into view; the warnings foreseen follow into the rows.
async function update(change) {
  $('run').disabled = true;
  try {
    await change();
    changed();
    show();
    reveal($('choice'));
    await foresee();
    showWarnings();
  } finally {
    $('run').disabled = false;
  }
}

function apply(result) {
  for (const name of result.refused) chosen.delete(name);
  for (const [name, file] of result.taken) chosen.set(name, file);
  choice.problems = result.problems;
  choice.notes = result.unused;
}

// files: what was picked or dropped. from: the folder chosen for reading and
// writing, which then replaces the whole choice; any other pick ends the
// writing into it, and the images are downloads again.
function choose(files, from = null) {
  return update(async () => {
    if (from) chosen.clear();
    choice.writeFolder = from;
    apply(await readChoice(files, text));
  });
}

function chooseFor(name, file) {
  return update(async () => {
    choice.writeFolder = null;
    apply(await readFor(name, file, text));
  });
}

async function chooseFolderToWrite() {
  let picked;
  let files;
  try {
    picked = await pickFolder();
    if (!picked) return; // the picker was closed
    files = await filesOf(picked);
  } catch (error) {
    choice.problems = [text.folderFailed(reasonOf(error))];
    show();
    return;
  }
  await choose(files, picked);
}

// The tool's own warnings about each dump chosen, worked out now, so that a
// short or blank dump shows in its row before the run.
async function foresee() {
  if (chosen.size === 0) return;
  try {
    const warnings = await foreseeWarnings(chosen, $('compatible').checked, lang);
    for (const [name, file] of chosen) file.warnings = warnings.get(name) || [];
  } catch {
    // Without the module the run says that the tool cannot run here.
  }
}

function show() {
  for (const row of $('chosen').tBodies[0].rows) {
    const name = row.dataset.input;
    const file = chosen.get(name);
    row.classList.toggle('missing', !file);
    const cell = row.cells[1];
    if (file) {
      // On a phone the column's heading is hidden: the cell names itself.
      const heading = document.createElement('span');
      heading.className = 'file-heading';
      heading.textContent = text.chosenAs;
      const label = document.createElement('span');
      label.append(...breakable(file.label));
      const checks = document.createElement('ul');
      checks.className = 'checks';
      cell.replaceChildren(heading, label, checks, checksumList(name, file));
    } else {
      cell.textContent = text.notChosen;
    }
    row.cells[2].textContent = file ? text.bytes(file.size) : '';
  }
  showWarnings();
  const nothing = chosen.size === 0 && choice.problems.length === 0 && choice.notes.length === 0;
  $('choose-status').textContent = nothing ? '' : text.status(chosen.size, missingInputs());
  $('folder-note').hidden = choice.writeFolder === null;
  $('folder-note').textContent = choice.writeFolder ? text.folderChosen(choice.writeFolder.name) : '';
  const list = $('problems');
  list.replaceChildren();
  for (const [said, kind] of [...choice.problems.map((p) => [p, 'problem']), ...choice.notes.map((n) => [n, 'note'])]) {
    const item = document.createElement('li');
    item.className = kind;
    item.textContent = said;
    list.append(item);
  }
  $('clear').hidden = nothing;
}

function showWarnings() {
  for (const row of $('chosen').tBodies[0].rows) {
    const file = chosen.get(row.dataset.input);
    const checks = row.querySelector('.checks');
    if (!file || !checks) continue;
    checks.replaceChildren(...(file.warnings || []).map((words) => {
      const item = document.createElement('li');
      item.textContent = words;
      return item;
    }));
  }
}

// A path as text with a break opportunity after each slash, so that a long
// one wraps between its folders rather than within a name.
function breakable(path) {
  const parts = [];
  for (const piece of path.split(/(?<=\/)/)) parts.push(piece, document.createElement('wbr'));
  parts.pop();
  return parts;
}

// A computer picks a folder too: with the folder input, or, where the
// browser lets a page write into a folder, as the folder of the dumps that
// the images go into. A phone or a tablet picks files.
function offerFolders() {
  $('folder-choices').classList.add(folderAvailable() ? 'writes' : 'reads');
}

// Each input is emptied once read, so that picking the same file again is a
// change too.
function whenPicked(input, then) {
  input.addEventListener('change', () => then(input).finally(() => { input.value = ''; }));
}

export function startChoosing(onChange) {
  changed = onChange;
  const files = $('files');
  whenPicked(files, (input) => choose(fromInput(input)));
  whenPicked($('folder'), (input) => choose(fromInput(input)));
  for (const row of $('chosen').tBodies[0].rows) {
    const input = row.querySelector('input[type=file]');
    row.querySelector('button').addEventListener('click', () => input.click());
    whenPicked(input, async (picked) => {
      if (picked.files.length > 0) await chooseFor(row.dataset.input, picked.files[0]);
    });
  }
  const drop = $('drop');
  drop.addEventListener('click', () => files.click());
  drop.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      files.click();
    }
  });
  drop.addEventListener('dragover', (event) => {
    event.preventDefault();
    drop.classList.add('over');
  });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    fromDrop(event.dataTransfer).then(choose, (error) => {
      choice.problems = [text.dropFailed(reasonOf(error))];
      show();
    });
  });
  $('folder-pick').addEventListener('click', () => $('folder').click());
  $('folder-rw').addEventListener('click', chooseFolderToWrite);
  // A result of the other mode no longer holds: saved, it would be the wrong images.
  $('compatible').addEventListener('change', () => {
    changed();
    foresee().then(showWarnings);
  });
  $('clear').addEventListener('click', () => {
    chosen.clear();
    choice.writeFolder = null;
    choice.problems = [];
    choice.notes = [];
    changed();
    show();
    // The control that was pressed is hidden now; the way in again takes the focus.
    $('drop').focus();
  });
  offerFolders();
}

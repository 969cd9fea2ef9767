// The checksums of a chosen file or of an image, folded under one line: CRC-32,
// MD5 and SHA-1, each selectable, with a button that copies it and says so
// beside itself.
import { KINDS, checksumsOf } from './checksums.js';
import { $, text } from './here.js';

// Worked out once for each file, in the background.
function checksumsFor(file) {
  if (!file.checksums) file.checksums = checksumsOf(file.bytes);
  return file.checksums;
}

export function checksumList(name, file) {
  const part = document.createElement('details');
  part.className = 'checksums-part';
  const summary = document.createElement('summary');
  summary.textContent = text.checksums;
  const list = document.createElement('dl');
  list.className = 'checksums';
  list.dataset.pending = 'yes';
  for (const [key, label] of KINDS) {
    const term = document.createElement('dt');
    term.textContent = label;
    const value = document.createElement('dd');
    const figure = document.createElement('code');
    figure.dataset.kind = key;
    figure.textContent = '…';
    const copy = document.createElement('button');
    copy.type = 'button';
    copy.className = 'copy';
    copy.textContent = text.copy;
    copy.setAttribute('aria-label', text.copyLabel(label, name));
    copy.disabled = true;
    const done = document.createElement('span');
    done.className = 'copied';
    copy.addEventListener('click', () => copyFigure(figure, label, name, done));
    value.append(figure, ' ', copy, ' ', done);
    list.append(term, value);
  }
  part.append(summary, list);
  checksumsFor(file).then((sums) => {
    for (const figure of list.querySelectorAll('code')) figure.textContent = sums[figure.dataset.kind];
    for (const copy of list.querySelectorAll('button')) copy.disabled = false;
    delete list.dataset.pending;
  });
  return part;
}

// Copies through the clipboard where the browser allows it; elsewhere the
// figure is selected, for Ctrl+C. Either way the button's neighbour says
// which, and a screen reader is told.
async function copyFigure(figure, label, name, done) {
  let copied = true;
  try {
    await navigator.clipboard.writeText(figure.textContent);
  } catch {
    copied = false;
    const range = document.createRange();
    range.selectNodeContents(figure);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
  }
  for (const other of document.querySelectorAll('.copied')) other.textContent = '';
  done.textContent = copied ? text.copiedShort : text.selectedShort;
  $('copied').textContent = copied ? text.copied(label, name) : text.selected(label, name);
}

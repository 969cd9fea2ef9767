// What a run made: every image saved at once as a .zip by the one control
// under the outcome, or written into the folder of the dumps; each image on
// its own, with its checksums, folded below. Saving says where the file went.
import { checksumList } from './checksum-list.js';
import { writeImages } from './folder.js';
import { $, text, narrow, reveal } from './here.js';
import { reasonOf, zipLibrary } from './inputs.js';

const ZIP_NAME = 'quorvel-v2-images.zip';
let imageUrls = [];

export function clearSaving() {
  for (const url of imageUrls) URL.revokeObjectURL(url);
  imageUrls = [];
  // Their links are dead now: none may stay, even unseen.
  $('images').replaceChildren();
  for (const id of ['save-all', 'saved-all', 'saved-one', 'save-failed', 'images-part', 'written', 'write-failed']) $(id).hidden = true;
}

function download(name, blob) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// The browser decides where a download goes and tells the page nothing: the
// line says where that usually is, and what to do next.
function sayWhere(element, words) {
  element.textContent = words;
  element.hidden = false;
  reveal(element);
}

// images: [{ name, bytes }]. asZip: whether the one control saves them all
// (not when they go into the folder of the dumps).
export function offer(images, asZip) {
  const list = $('images');
  list.replaceChildren();
  for (const image of images) {
    // The type of every download: a phone's browser names a file of a type
    // it does not know by its download name, not "Unknown".
    const url = URL.createObjectURL(new Blob([image.bytes], { type: 'application/octet-stream' }));
    imageUrls.push(url);
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.className = 'save';
    link.href = url;
    link.download = image.name;
    link.textContent = text.saveImage(image.name);
    link.addEventListener('click', () => sayWhere($('saved-one'), text.savedOne(image.name)));
    const size = document.createElement('span');
    size.className = 'size';
    size.textContent = text.sized(image.bytes.length);
    item.append(link, size, checksumList(image.name, image));
    list.append(item);
  }
  $('images-part').hidden = false;
  $('images-part').open = !narrow();
  $('save-all').hidden = !asZip;
  $('save-all').onclick = () => saveAll(images);
}

async function saveAll(images) {
  const failed = $('save-failed');
  failed.hidden = true;
  try {
    // The zip library comes now; a page served over a failing network may
    // not get it, and says so rather than doing nothing.
    const zip = await zipLibrary();
    const writer = new zip.ZipWriter(new zip.BlobWriter('application/octet-stream'));
    for (const image of images) await writer.add(image.name, new zip.Uint8ArrayReader(image.bytes));
    download(ZIP_NAME, await writer.close());
    sayWhere($('saved-all'), text.savedAll(ZIP_NAME));
  } catch (error) {
    failed.textContent = text.saveAllFailed(reasonOf(error));
    failed.hidden = false;
    $('images-part').open = true;
  }
}

// Says which images are in the folder now, and which are not and why; those
// stay offered one by one below, opened.
export async function writeIntoFolder(into, images) {
  const { written, failed } = await writeImages(into, images);
  if (written.length > 0) {
    $('written').textContent = text.written(written, into.name);
    $('written').hidden = false;
  }
  const list = $('write-failed');
  list.replaceChildren();
  for (const { image, reason } of failed) {
    const item = document.createElement('li');
    item.textContent = text.writeFailed(image, into.name, reasonText(reason));
    list.append(item);
  }
  list.hidden = failed.length === 0;
  if (failed.length > 0) $('images-part').open = true;
}

function reasonText(reason) {
  if (typeof reason === 'string') return text.reasons[reason];
  if (reason.ambiguous) return text.reasons.ambiguous(reason.ambiguous);
  return text.reasons.other(reason.other);
}

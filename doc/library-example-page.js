// Makes the V2 images of the V1 files chosen in a page's file input
// (<input type="file" id="dumps" multiple>), with the library's npm package,
// and lists each image with its SHA-1 and a link that saves it. Bundled for
// the page: npx esbuild library-example-page.js --bundle --format=esm --outfile=page.js
import QuorvelV2Gen from 'quorvel-v2gen';

const NAMES = ['SUBSYS_C.ROM', 'INITIATE.BIN', 'BOOT_BAS.ROM', 'BOOT_DOS.ROM'];
const library = QuorvelV2Gen(); // made once, while the user picks the files
const picker = document.querySelector('#dumps');
const list = document.querySelector('#images');

picker.addEventListener('change', async () => {
  const inputs = {};
  for (const file of picker.files) {
    // The command finds the names whatever their case; other files are not inputs.
    const name = NAMES.find((known) => known === file.name.toUpperCase());
    if (name) inputs[name] = new Uint8Array(await file.arrayBuffer());
  }
  const result = (await library).generate(inputs);
  const lines = result.diagnostics.map((diagnostic) => text(diagnostic.text('en')));
  for (const image of result.images) {
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-1', image.bytes));
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([image.bytes], { type: 'application/octet-stream' }));
    link.download = image.name;
    link.textContent = `${image.name} ${Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('')}`;
    lines.push(link);
  }
  lines.push(text(result.succeeded ? 'Succeed to generate V2 files!' : 'Error!'));
  list.replaceChildren(...lines.map((line) => {
    const item = document.createElement('li');
    item.append(line);
    return item;
  }));
});

function text(line) {
  return document.createTextNode(line);
}

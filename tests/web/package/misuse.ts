// Mistakes that the package's types must refuse under tsc --strict: each line
// marked "refused" must be reported, and no other.
import QuorvelV2Gen, { type Code } from 'quorvel-v2gen';

const v2gen = await QuorvelV2Gen();
const bytes = new Uint8Array(512);
v2gen.generate({ 'subsys_c.rom': bytes }); // refused: a wrong input name
v2gen.generate({ 'INITIATE.BIN': 'INITIATE.BIN' }); // refused: a string as bytes
const result = v2gen.generate({ 'BOOT_BAS.ROM': bytes, 'BOOT_DOS.ROM': null });
result.diagnostics[0]?.text('fr'); // refused: an unknown language
const code: Code = 'file-not-found'; // refused: an unknown code
v2gen.generate({ 'BOOT_BAS.ROM': bytes }, { compatible: 'yes' }); // refused: a mode that is not a boolean
result.images[0]?.name === 'INITIATE.BIN'; // refused: an input's name is no image's
console.log(code);

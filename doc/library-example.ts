// The library's types at work: a caller that tsc --strict accepts, each
// value typed by the package's index.d.ts.
import QuorvelV2Gen, { type Code, type Diagnostic, type Inputs, type Result } from 'quorvel-v2gen';

const v2gen = await QuorvelV2Gen();
const inputs: Inputs = {
  'SUBSYS_C.ROM': new Uint8Array(10240),
  'INITIATE.BIN': new ArrayBuffer(4000),
  'BOOT_BAS.ROM': new Uint8Array(512).fill(1),
  'BOOT_DOS.ROM': null, // absent
};
const result: Result = v2gen.generate(inputs, { compatible: true });
const failed: Diagnostic[] = result.diagnostics.filter((diagnostic) => diagnostic.kind === 'failure');
const missing: Code = 'cannot-open-for-reading';
for (const diagnostic of failed) {
  if (diagnostic.code === missing) console.error(diagnostic.text('ja'), diagnostic.errorName);
}
for (const image of result.images) console.log(image.name, image.bytes.length);

// The types of quorvel-v2gen's JavaScript interface: what its README
// promises of it, no more, so that an editor shows it and tsc holds a caller
// to it. The codes are the C header's qv2gen_code, in lower case with hyphens.
// What a caller passes is read only (readonly here, so that a caller's own
// readonly data is taken); what a run returns is made fresh for each call,
// plain objects and arrays that the caller owns and may change.

/** The name of a V1 file that the library reads, as the command finds it in a folder. */
export type InputName = 'SUBSYS_C.ROM' | 'INITIATE.BIN' | 'BOOT_BAS.ROM' | 'BOOT_DOS.ROM';

/** The name of a V2 image that the library makes. */
export type ImageName = 'SUBSYSCG.ROM' | 'SUBSYS_A.ROM' | 'SUBSYS_B.ROM' | 'INITIATE.ROM';

/** A file's bytes: a typed array or DataView (the bytes it views), an ArrayBuffer, or byte values 0 to 255. */
export type Bytes = ArrayBufferView | ArrayBuffer | readonly number[];

/** Each V1 file's bytes by its name; null, or a name left out, is a file that is absent. */
export type Inputs = { readonly [name in InputName]?: Bytes | null };

/** How a run makes its images: compatible as the command's -compatiblerom. */
export interface Options {
  /** Make the images that the command makes with -compatiblerom. */
  readonly compatible?: boolean;
}

/** What a diagnostic says happened: the header's qv2gen_code, in lower case with hyphens. */
export type Code =
  | 'cannot-open-for-reading'
  | 'cannot-create'
  | 'cannot-read'
  | 'cannot-write'
  | 'cannot-seek'
  | 'cannot-close'
  | 'input-matched-more-than-once'
  | 'image-matched-more-than-once'
  | 'short-input'
  | 'long-input'
  | 'blank-input'
  | 'same-input'
  | 'cannot-sync'
  | 'cannot-rename'
  | 'invalid-argument'
  | 'cannot-remove';

/** The language of a diagnostic's line: English or Japanese. */
export type Language = 'en' | 'ja';

/** One failure or warning of a run. */
export interface Diagnostic {
  /** A failure, after which the run did not succeed, or a warning. */
  kind: 'failure' | 'warning';
  /** What happened. */
  code: Code;
  /** The file, or the argument, that it is about. */
  file: string;
  /** The module's own errno value (ENOENT is 44 here, 2 on Linux); 0 for none. */
  error: number;
  /** The error's POSIX name ('ENOENT'), the same everywhere; null for none. */
  errorName: string | null;
  /** The sizes, offsets or byte value that the line reports. */
  numbers: [number, number, number, number];
  /** The other file that the line names, or null. */
  other: string | null;
  /** The names that matched more than once, for the two *-matched-more-than-once codes. */
  matches: string[];
  /** The command's line for it, in English ('en') or Japanese ('ja'). */
  text(language: Language): string;
}

/** One image that a run completed: never a part of one. */
export interface Image {
  /** The image's file name. */
  name: ImageName;
  /** Its bytes. */
  bytes: Uint8Array;
}

/** The outcome of one run. */
export interface Result {
  /** True where the command says "Succeed to generate V2 files!". */
  succeeded: boolean;
  /** The images completed, in the order made; after a failure, those made before it. */
  images: Image[];
  /** The failures and warnings, in the order they arose. */
  diagnostics: Diagnostic[];
}

/** An instance of the library. */
export interface QuorvelV2Gen {
  /** Makes the images from the V1 files' bytes; throws a TypeError, naming the key, for an input that is not bytes or a name that is not an input's. */
  generate(inputs: Inputs, options?: Options): Result;
}

/** Makes an instance of the library (its WebAssembly is inside the module). */
declare function QuorvelV2Gen(): Promise<QuorvelV2Gen>;
export default QuorvelV2Gen;

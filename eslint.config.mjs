// ESLint for the page's scripts (its modules and plain browser scripts) and for the Node
// scripts that test and measure it: the recommended rules, and a few that
// catch slips the recommended set lets pass.
import js from '@eslint/js';
import globals from 'globals';

const rules = {
  eqeqeq: 'error',
  'no-var': 'error',
  'prefer-const': 'error',
  'no-shadow': 'error',
  'no-implicit-globals': 'error',
  'no-unused-vars': ['error', { caughtErrors: 'all' }],
};

export default [
  { ignores: ['build*/**', 'node_modules/**', 'web/node_modules/**'] },
  js.configs.recommended,
  {
    files: ['web/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, zip: 'readonly', hashwasm: 'readonly', QuorvelV2Gen: 'readonly' },
    },
    rules,
  },
  {
    // The page's modules, which esbuild joins into page.js.
    files: ['web/app.js', 'web/checksum-list.js', 'web/checksums.js', 'web/choosing.js', 'web/folder.js', 'web/here.js',
      'web/inputs.js', 'web/library.js', 'web/load.js', 'web/offline.js', 'web/running.js', 'web/saving.js', 'web/texts.js'],
    languageOptions: { sourceType: 'module' },
  },
  {
    // Linked into the library's module, inside Emscripten's scope.
    files: ['web/v2gen-api.js'],
    languageOptions: { globals: { Module: 'writable' } },
  },
  {
    // The library's example for a page, an ES module that a bundler takes.
    files: ['doc/library-example-page.js'],
    languageOptions: { sourceType: 'module', globals: globals.browser },
    rules,
  },
  {
    files: ['doc/*.mjs', 'web/*.mjs'],
    languageOptions: { sourceType: 'module', globals: globals.node },
    rules,
  },
  {
    // Linked into the WebAssembly module, where Emscripten defines these.
    files: ['web/environment.js'],
    languageOptions: { globals: { Module: 'writable', ENV: 'writable', process: 'readonly' } },
    rules: { 'no-var': 'off' },
  },
  {
    files: ['web/service-worker.js.in'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
    rules,
  },
  {
    // Node scripts that drive the page in a browser.
    files: ['tests/web/*.mjs', 'bench/*.mjs', 'doc/screenshots.mjs', 'eslint.config.mjs'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
    rules,
  },
];

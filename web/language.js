// Put in the head of the English page, before anything it loads: a reader
// whose browser asks for Japanese goes to the Japanese page at once, and the
// English one is hidden meanwhile, so that its words never show. The
// Japanese page's link to this one ends in "#en": that reader stays here.
'use strict';

(function () {
  if (location.hash === '#en') return;
  const languages = navigator.languages && navigator.languages.length > 0 ? navigator.languages : [navigator.language || 'en'];
  if (!String(languages[0]).toLowerCase().startsWith('ja')) return;
  document.documentElement.classList.add('leaving');
  location.replace('index.ja.html' + location.search + location.hash);
})();

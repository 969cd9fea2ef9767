// The page's own: its language, its words in that language, its elements by
// id. The page is built in each language (index.html, index.ja.html), its
// words in the HTML from the first paint; the scripts only add what changes.
import { TEXTS } from './texts.js';

export const lang = document.documentElement.lang === 'ja' ? 'ja' : 'en';
export const text = TEXTS[lang];
export const $ = (id) => document.getElementById(id);

// A phone's screen, where what can be folded away starts folded.
export const narrow = () => window.matchMedia('(max-width: 36rem)').matches;

// Brings an element into view if any of it is off the screen, moving the page
// as little as it can.
export function reveal(element) {
  const box = element.getBoundingClientRect();
  if (box.top < 0 || box.bottom > window.innerHeight) element.scrollIntoView({ block: 'nearest' });
}

// The page: takes the V1 dumps the user picks, makes the V2 images from them
// with the quorvel-v2gen library in memory, and offers them, with what the
// command would have printed. Each step has a module of its own: choosing.js
// (step 1), running.js (step 2) and saving.js (what a run made).
import { startChoosing, chosen, choice } from './choosing.js';
import { $ } from './here.js';
import { keepForOffline } from './offline.js';
import { clearResult, run } from './running.js';

function start() {
  // A Japanese reader on the English page is being sent to the other one
  // (the language script in the head): nothing here is for that document.
  if (document.documentElement.classList.contains('leaving')) return;
  startChoosing(clearResult);
  $('run').addEventListener('click', run);
  keepForOffline(() => chosen.size === 0 && choice.problems.length === 0 && $('console-section').hidden);
}

start();

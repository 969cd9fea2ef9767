// Served over HTTP(S), the page keeps its files in a service worker and can
// be installed as an app, named in its language. Opened from disk it needs
// neither: browsers allow no worker there, and it is offline already.
import { lang } from './here.js';

// idle(): whether a reload would lose the user nothing (nothing chosen, nothing made).
export function keepForOffline(idle) {
  if (location.protocol !== 'http:' && location.protocol !== 'https:') return;
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.' + lang + '.webmanifest';
  document.head.append(manifest);
  if (!('serviceWorker' in navigator)) return;
  // A new release is taken by a reload, at once while the page is idle,
  // else at the next visit: no page runs on the files of two releases.
  const controlled = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (controlled) location.reload();
  });
  const takeOverWhenIdle = (worker) => {
    if (controlled && idle()) worker.postMessage('take over');
  };
  navigator.serviceWorker.register('service-worker.js').then((registration) => {
    if (registration.waiting) takeOverWhenIdle(registration.waiting);
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed') takeOverWhenIdle(worker);
      });
    });
  }, () => {}); // without a worker the page works as before, with the network
}

// After one visit online the game starts with the network cut: the service worker serves the
// whole site from its cache. The test server lets no HTTP cache keep anything, and is gone by the
// reload, so nothing else can.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {DesktopKeyScreens} from './support/DesktopKeyScreens.mjs';
import {GamePage, kPortrait} from './support/GamePage.mjs';
import {assertDrawsAsDesktop} from './support/pictures.mjs';
import {SiteServer} from './support/SiteServer.mjs';
import {kSite, shapeName, siteAndBrowser} from './support/suite.mjs';


const suite = siteAndBrowser();

// The state of the page's service worker once it is active, or why there is none.
function activeWorker(page) {
  return page.evaluate(() => new Promise((resolve) => {
    if (!('serviceWorker' in navigator)) resolve('no service workers on this page');
    setTimeout(() => resolve('no active service worker after 30 s'), 30_000);
    navigator.serviceWorker.ready.then(({active}) => {
      const check = () => active.state === 'activated' && resolve(active.state);
      check();
      active.addEventListener('statechange', check);
    });
  }));
}

test('with the network cut after the first visit, a reload starts the game', async (t) => {
  const desktop = await DesktopKeyScreens.capture(kPortrait);
  t.after(() => desktop.remove());
  // A server of this test's own: it goes down halfway.
  const {browser} = await suite.start();
  const server = await SiteServer.start(kSite);
  t.after(() => server.close());
  const game = await GamePage.open(browser, server.url, kPortrait, '?log-level=info');
  t.after(async () => {
    await game.page.setOfflineMode(false);
    await game.close();
  });
  await game.waitForLine(/State\.Setting/, {timeout: 60_000});
  assert.equal(await activeWorker(game.page), 'activated');

  // The page offline, and the server gone too: a service worker's own fetches are not held to
  // the page's offline mode, so one that only passed requests on would still reach the server.
  await game.page.setOfflineMode(true);
  await server.close();
  const mark = game.mark;
  await game.reload();
  await game.waitForLine(/State\.Setting/, {from: mark, timeout: 60_000});
  assert.equal(await game.page.evaluate(() => navigator.serviceWorker.controller !== null), true,
               'the service worker serves the page');
  assertDrawsAsDesktop(await game.settledScreenshot(), desktop.png('setting'),
                       `offline-setting-${shapeName(kPortrait)}`);
  assert.deepEqual(game.problems, []);
});

// A person's fingers on a phone: taps on the setting screen, then swipes up while the power gauge
// runs, each throwing the player's bottle onto the table. The fingers go where the desktop game's
// key screens at the same size put the buttons and the swipe guide.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {DesktopKeyScreens} from './support/DesktopKeyScreens.mjs';
import {kLandscape, kPortrait} from './support/GamePage.mjs';
import {keep, pause, shapeName, siteAndBrowser} from './support/suite.mjs';

const kThrows = 2;
const kPlayerThrow = /^\[info\] PlayerThrowPower: \d/;
// One line each time the opponent throws, and one each time any bottle lands.
const kOpponentThrow = /^\[info\] SuccessRate: /;
const kLanding = /^\[info\] LandingAngle: \d/;

const suite = siteAndBrowser();

// Up the swipe guide, from near its foot to near its head, a finger's move every frame or so.
async function swipeUp(touchscreen, guide) {
  const x = guide.centre.x;
  const from = guide.top + guide.height * 0.8;
  const to = guide.top + guide.height * 0.2;
  await touchscreen.touchStart(x, from);
  const steps = 8;
  for (let i = 1; i <= steps; ++i) {
    await pause(16);
    await touchscreen.touchMove(x, from + ((to - from) * i) / steps);
  }
  await touchscreen.touchEnd();
}

// Swipes until the player's bottle flies: the gauge takes a swipe only once it shows.
async function throwBottle(game, guide) {
  const deadline = Date.now() + 30_000;
  for (;;) {
    const mark = game.mark;
    await swipeUp(game.page.touchscreen, guide);
    try {
      return await game.waitForLine(kPlayerThrow, {from: mark, timeout: 1000});
    } catch (error) {
      if (Date.now() > deadline || game.problems.length > 0) throw error;
    }
  }
}

// Every bottle thrown so far is down, the player's among them: each flight is judged once, on
// its first touch of the table.
function allLanded(game) {
  const landings = game.count(kLanding);
  return landings >= game.count(kPlayerThrow) + game.count(kOpponentThrow) && landings;
}

for (const shape of [kPortrait, kLandscape]) {
  test(`at ${shapeName(shape)} taps start a match and swipes throw bottles that land`, async (t) => {
    const desktop = await DesktopKeyScreens.capture(shape);
    t.after(() => desktop.remove());
    const game = await suite.open(shape, '?log-level=info');
    t.after(() => game.close());
    await game.waitForLine(/State\.Setting/, {timeout: 60_000});
    await game.settledScreenshot();

    // A lead of 3 (the second row's right arrow): neither side can win before the second throw.
    let mark = game.mark;
    const moreLead = desktop.widget('setting', 'SettingSelector/RButton', 1);
    await game.page.touchscreen.tap(moreLead.centre.x, moreLead.centre.y);
    await game.waitForLine(/^\[info\] click RButton$/, {from: mark, timeout: 10_000});
    const start = desktop.widget('setting', 'StartButton');
    await game.page.touchscreen.tap(start.centre.x, start.centre.y);
    await game.waitForLine(/^\[info\] click StartButton$/, {from: mark, timeout: 10_000});
    await game.waitForLine(/State\.Battle/, {from: mark, timeout: 30_000});

    const guide = desktop.widget('aiming', 'SwipeGuide');
    for (let i = 1; i <= kThrows; ++i) {
      await throwBottle(game, guide);
      if (i === 1) keep(`throw-${shapeName(shape)}.png`, await game.screenshot());
      await game.waitUntil(() => allLanded(game), `throw ${i} to land`, 20_000);
    }
    keep(`landed-${shapeName(shape)}.png`, await game.screenshot());
    assert.deepEqual(game.problems, []);
  });
}

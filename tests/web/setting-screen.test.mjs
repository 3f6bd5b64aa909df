// The setting screen in the browser is the desktop's but for rounding: the same program drawing
// through WebGL 2 on SwiftShader instead of OpenGL on llvmpipe, laid out for the same size.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {DesktopKeyScreens} from './support/DesktopKeyScreens.mjs';
import {kLandscape, kPortrait} from './support/GamePage.mjs';
import {assertDrawsAsDesktop} from './support/pictures.mjs';
import {shapeName, siteAndBrowser} from './support/suite.mjs';

const suite = siteAndBrowser();

for (const shape of [kPortrait, kLandscape]) {
  test(`the setting screen at ${shapeName(shape)} draws as the desktop's`, async (t) => {
    const desktop = await DesktopKeyScreens.capture(shape);
    t.after(() => desktop.remove());
    const game = await suite.open(shape, '?log-level=info');
    t.after(() => game.close());

    await game.waitForLine(/State\.Setting/, {timeout: 60_000});
    assertDrawsAsDesktop(await game.settledScreenshot(), desktop.png('setting'),
                         `setting-${shapeName(shape)}`);
    assert.deepEqual(game.problems, []);
  });
}

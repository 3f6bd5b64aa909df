// The setting screen in the browser is the desktop's, pixel for pixel but for rounding: the same
// program drawing through WebGL 2 on SwiftShader instead of OpenGL on llvmpipe.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {DesktopKeyScreens} from './support/DesktopKeyScreens.mjs';
import {GamePage, kLandscape, kPortrait} from './support/GamePage.mjs';
import {PngImage} from './support/PngImage.mjs';
import {keep, shapeName, siteAndBrowser} from './support/suite.mjs';

// An antialiased edge may round a few levels apart on the two rasterisers; the two agree to one
// level here. Every widget moved by one pixel would differ on about 2 % of the screen.
const kTolerance = 16;
const kMostDiffering = 0.003;

const suite = siteAndBrowser();

for (const shape of [kPortrait, kLandscape]) {
  test(`the setting screen at ${shapeName(shape)} draws as the desktop's`, async (t) => {
    const desktop = await DesktopKeyScreens.capture(shape);
    t.after(() => desktop.remove());
    const game = await GamePage.open(suite.browser, suite.server.url, shape, '?log-level=info');
    t.after(() => game.close());

    await game.waitForLine(/State\.Setting/, {timeout: 60_000});
    const shot = await game.settledScreenshot();
    const shown = keep(`setting-${shapeName(shape)}.png`, shot);
    const expected = keep(`setting-${shapeName(shape)}-desktop.png`, desktop.pictureBytes('setting'));

    const difference = PngImage.decode(shot).compare(desktop.picture('setting'), kTolerance);
    assert.ok(difference.share <= kMostDiffering,
              `${(difference.share * 100).toFixed(2)} % of the pixels differ by more than ${kTolerance} ` +
              `(at most ${difference.largest}, within ${JSON.stringify(difference.box)}): ${shown} against ${expected}`);
    assert.deepEqual(game.problems, []);
  });
}

// The browser's screen held against the desktop game's picture of the same moment and size.
import assert from 'node:assert/strict';

import {PngImage} from './PngImage.mjs';
import {keep} from './suite.mjs';

// An antialiased edge may round a few levels apart on SwiftShader and llvmpipe (the two agree
// to one level here); every widget moved by one pixel would differ on about 2 % of the screen.
const kTolerance = 16;
const kMostDiffering = 0.003;

// `name` names the two pictures kept for a person to compare.
export function assertDrawsAsDesktop(shot, desktopPng, name) {
  const shown = keep(`${name}.png`, shot);
  const expected = keep(`${name}-desktop.png`, desktopPng);
  const difference = PngImage.decode(shot).compare(PngImage.decode(desktopPng), kTolerance);
  assert.ok(difference.share <= kMostDiffering,
            `${(difference.share * 100).toFixed(2)} % of the pixels differ by more than ${kTolerance} ` +
            `(by up to ${difference.largest}, within ${JSON.stringify(difference.box)}): ${shown} against ${expected}`);
}

// A whole match in the page: the perfect bot on a fixed seed wins it, the win is saved for the
// session, and nothing on the way throws or makes WebGL complain.
import assert from 'node:assert/strict';
import {before, describe, test} from 'node:test';

import {kLandscape, kPortrait} from './support/GamePage.mjs';
import {keep, shapeName, siteAndBrowser} from './support/suite.mjs';

// Each shape with its own choices, made by the bot on the setting screen from the address.
const kMatches = [
  {shape: kPortrait, query: '', choices: 'level Easy, lead 2, 150 ml, 50%'},
  {
    shape: kLandscape,
    query: '&level=Hard&lead=3&bottle=2000ml&water=70%25',
    choices: 'level Hard, lead 3, 2000 ml, 70%',
  },
];

const suite = siteAndBrowser();

for (const {shape, query, choices} of kMatches) {
  describe(`a seeded bot match at ${shapeName(shape)} (${choices})`, () => {
    let game;
    let result;
    let glState;
    before(async () => {
      game = await suite.open(shape, `?autoplay=perfect&seed=1&matches=1&log-level=info${query}`);
      try {
        result = await game.waitForLine(/^match 1: /, {timeout: 180_000});
        await game.waitForLine(/^save data: /, {timeout: 10_000});
        glState = await game.glState();
        keep(`match-end-${shapeName(shape)}.png`, await game.screenshot());
      } finally {
        keep(`match-${shapeName(shape)}.log`, game.lines.join('\n') + '\n');
        await game.close();
      }
    });

    test('the player wins it, and the win is saved', () => {
      assert.match(result, new RegExp(`^match 1: player won \\d+-\\d+ \\(${choices}\\) throws \\d+/\\d+`));
      assert.equal(game.count(/^save data: .*, 1 matches won$/), 1, game.lines.slice(-5).join('\n'));
    });

    test('no uncaught error, no console error and no WebGL error', () => {
      assert.deepEqual(game.problems, []);
      assert.deepEqual(glState, {context: true, lost: false, errors: []});
    });
  });
}

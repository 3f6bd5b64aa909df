// The player's wins outlive the page: kept in IndexedDB, read back before the first tick, and
// merged under one lock when two tabs play at once, as two copies of the desktop game merge theirs.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {kPortrait} from './support/GamePage.mjs';
import {siteAndBrowser} from './support/suite.mjs';


// The start-up line, and the one the page writes once a save is in IndexedDB (after the frame
// that saved, so after that frame's match line).
const kSaveLine = /^save data: .*, (\d+) matches won$/;
const kStoredLine = /^save data stored: \d+ matches won$/;

const botMatches = (seed, matches) => `?autoplay=perfect&seed=${seed}&matches=${matches}&log-level=info`;

// The wins of the first start-up line from `from` on.
async function winsAtStart(game, from) {
  const line = await game.waitForLine(kSaveLine, {from, timeout: 60_000});
  return Number(kSaveLine.exec(line)[1]);
}

// Plays to the end of match `last` and waits for the save it made to be stored.
async function playTo(game, last) {
  await game.waitForLine(new RegExp(`^match ${last}: `), {timeout: 100_000 * last});
  await game.waitForLine(kStoredLine, {from: game.mark - 1, timeout: 10_000});
}

describe('saves in the browser', () => {
  const suite = siteAndBrowser();

  test('a won match is there after a reload, and in a new tab after the old one closed', async (t) => {
    const game = await suite.open(kPortrait, botMatches(1, 1));
    t.after(() => game.close());
    await playTo(game, 1);
    assert.equal(game.count(/^match 1: player won /), 1);
    const mark = game.mark;
    await game.reload();
    assert.equal(await winsAtStart(game, mark), 1);
    const problems = game.problems;
    await game.close();

    const next = await suite.open(kPortrait, '?log-level=info');
    t.after(() => next.close());
    assert.equal(await winsAtStart(next, 0), 1);
    assert.deepEqual([...problems, ...next.problems], []);
  });

  test('two tabs playing at the same time lose no win', async (t) => {
    const tabs = await Promise.all([11, 12].map((seed) => suite.open(kPortrait, botMatches(seed, 3))));
    t.after(() => Promise.all(tabs.map((tab) => tab.close())));
    // The browser's profile is the suite's: what earlier tests won is stored already.
    const before = await winsAtStart(tabs[0], 0);
    await Promise.all(tabs.map((tab) => playTo(tab, 3)));
    const won = tabs.reduce((sum, tab) => sum + tab.count(/^match \d+: player won /), 0);
    assert.ok(won > 0, 'the bot won no match');

    const fresh = await suite.open(kPortrait, '?log-level=info');
    t.after(() => fresh.close());
    assert.equal(await winsAtStart(fresh, 0), before + won);
    assert.deepEqual(tabs.flatMap((tab) => tab.problems), []);
  });
});

// What the page keeps in its storage: a game played and the page reloaded comes back on the
// title's continue line with the very grid; a hidden page keeps its game at once and stops its
// clock; a kept blob the program cannot read is set aside with one line on the console, and
// one that cannot even be set aside is never written over.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { ScreenPage, servedSite } from './harness.mjs';
import {
  continueBand, continueKeptGame, newGameDialog, startGame, titleShown, turnATile, turnShownTile,
} from './game_screen.mjs';

const site = servedSite('KELVARO_WEB_SITE');
const GAME = 'kelvaro/state/game';
const SIDE = 4;

async function openProgram() {
  const screen = await ScreenPage.open(site.browser, site.server.url);
  await screen.waitForFirstFrame();
  return screen;
}

const storedItem = (screen, key) => screen.page.evaluate((k) => localStorage.getItem(k), key);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The one line the page has said on the console as an error, once the console has passed it on.
async function theOneError(screen) {
  for (let waited = 0; screen.errors.length === 0 && waited < 3000; waited += 20) await sleep(20);
  assert.equal(screen.errors.length, 1, JSON.stringify(screen.errors));
  return screen.errors[0];
}

describe('what the page keeps', () => {
  test('a game, three moves, a reload: the title offers it, a tap continues it with the same grid', async () => {
    const screen = await openProgram();
    const plain = await screen.waitForScreen(titleShown, 'the title screen');
    let played = await turnATile(screen, SIDE);
    for (let move = 2; move <= 3; move++) {
      played = await turnShownTile(screen, SIDE, played);
      assert.ok(played, `a tile to turn for move ${move}`);
    }
    await screen.page.reload();
    await continueKeptGame(screen, plain, SIDE, played);
    assert.match(await storedItem(screen, GAME), /^moves 3$/m);
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  test('a hidden page keeps its game at once, and its clock stands still until it shows again', async () => {
    const screen = await openProgram();
    await turnATile(screen, SIDE);
    // As the browser has it when the player switches tabs or apps.
    const show = (state) => screen.page.evaluate((s) => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
      document.dispatchEvent(new Event('visibilitychange'));
    }, state);
    const timeKept = async () => Number((await storedItem(screen, GAME)).match(/^time-ms (\d+)$/m)[1]);
    // The move is kept within a second; nothing more is written while nothing changes.
    await sleep(2000);
    const beforeHiding = await timeKept();
    await show('hidden');
    const hidden = await timeKept();
    assert.ok(hidden - beforeHiding >= 500, `written as the page hid: ${beforeHiding} ms, then ${hidden} ms`);
    await sleep(1500);
    await show('visible');
    await show('hidden');
    const hiddenAgain = await timeKept();
    assert.ok(hiddenAgain - hidden < 400, `1.5 s hidden counted ${hiddenAgain - hidden} ms`);
    await show('visible');
    await sleep(1500);
    await show('hidden');
    const shownAgain = await timeKept();
    assert.ok(shownAgain - hiddenAgain >= 1000, `1.5 s shown counted ${shownAgain - hiddenAgain} ms`);
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  const unreadable = [
    { what: 'words that are no kept game', key: GAME, value: 'a game, honestly' },
    { what: 'nothing at all', key: GAME, value: '' },
    { what: 'a newer version', key: GAME, value: 'kelvaro game 2\nside 4\nend\n' },
    { what: 'characters that are not bytes', key: GAME, value: 'kelvaro game 1\n\u4e00\nend\n', why: 'not bytes' },
    { what: 'more than a megabyte', key: GAME, value: 'x'.repeat(1100000), why: 'too large' },
    { what: 'broken statistics', key: 'kelvaro/state/statistics', value: 'kelvaro statistics 1\nsize 4\n' },
    { what: 'broken preferences', key: 'kelvaro/config/preferences', value: '\u0000\u00ff' },
  ];
  for (const { what, key, value, why } of unreadable) {
    test(`${key} holding ${what} is set aside with one line on the console; a game starts as without it`, async () => {
      const screen = await openProgram();
      const plain = await screen.waitForScreen(titleShown, 'the title screen');
      await screen.page.evaluate(([k, v]) => localStorage.setItem(k, v), [key, value]);
      await screen.page.reload();
      await screen.waitForScreen((shot) => titleShown(shot) && continueBand(shot).equals(continueBand(plain)),
        'the title screen again, with no continue line');
      const line = await theOneError(screen);
      const escaped = key.replaceAll('/', '\\/');
      const said = line.match(new RegExp(`^kelvaro: ${escaped} cannot be read \\((.+)\\); ` +
        `set aside as (${escaped}\\.unreadable-\\d{8}-\\d{6})$`));
      assert.ok(said, line);
      if (why) assert.equal(said[1], why);
      assert.equal(await storedItem(screen, said[2]), value, 'the blob as it was, under its new key');
      await newGameDialog(screen);
      await startGame(screen, 2);
      assert.match(await storedItem(screen, GAME), /^kelvaro game 1\n/);
      assert.match(await storedItem(screen, 'kelvaro/state/statistics'), /^kelvaro statistics 1\n/);
      await screen.close();
      assert.equal(screen.errors.length, 1, 'nothing more said');
    });
  }

  test('a blob that cannot be set aside, the storage being full, is left as it is and never written over', async () => {
    const screen = await openProgram();
    const junk = 'y'.repeat(100000);
    // The junk first, then filler until less room is left than a copy of it would take.
    await screen.page.evaluate(([k, v]) => {
      localStorage.setItem(k, v);
      let n = 0;
      for (const size of [1 << 20, 1 << 16, 1 << 12]) {
        const filler = 'f'.repeat(size);
        try { for (;;) localStorage.setItem(`filler-${n++}`, filler); } catch { /* full */ }
      }
    }, [GAME, junk]);
    await screen.page.reload();
    await screen.waitForScreen(titleShown, 'the title screen');
    assert.match(await theOneError(screen), /^kelvaro: kelvaro\/state\/game cannot be read \(.+\) nor set aside \(QuotaExceededError\); it is left as it is$/);
    // Room again: the statistics are kept, the game's key still holds what the program did not understand.
    await screen.page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('filler-')).forEach((k) => localStorage.removeItem(k)));
    await newGameDialog(screen);
    await startGame(screen, 2);
    assert.match(await storedItem(screen, 'kelvaro/state/statistics'), /^kelvaro statistics 1\n/);
    assert.equal(await storedItem(screen, GAME), junk);
    await screen.close();
    assert.equal(screen.errors.length, 1, 'nothing more said');
  });
});

// The game within reach of touch alone and of the keyboard alone, followed as a screen reader
// follows it: the canvas's name and the live region's words, read from the page's accessibility
// tree after every step, must say what the screen shows.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { ScreenPage, servedSite } from './harness.mjs';
import {
  BAR_BUTTONS, bannerShown, cellFor, gridFrameShown, gridOrigin, isWhite, MAIN_BUTTON, MENU, mismatchesOf,
  NEW_GAME_DIALOG, readBoard, tileEdges, turnClockwise,
} from './game_screen.mjs';

const site = servedSite('KELVARO_WEB_SITE');
const SIDE = 2;
const TITLE_WORDS = 'The title screen. N opens New Game.';
const LONG_PRESS_MS = 500;

async function openProgram(contextOptions) {
  const screen = await ScreenPage.open(site.browser, site.server.url, contextOptions);
  await screen.waitForFirstFrame();
  return screen;
}

// The canvas's accessible name and the words of the polite live region, as the browser gives
// them to a screen reader.
async function readOut(screen) {
  const cdp = await screen.context.newCDPSession(screen.page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const text = (n) => (n.role?.value === 'StaticText' ? n.name.value
    : (n.childIds ?? []).map((id) => byId.get(id)).filter(Boolean).map(text).join(''));
  const canvas = nodes.find((n) => n.role?.value === 'application');
  const region = nodes.find((n) => n.role?.value === 'status');
  const live = region?.properties?.find((p) => p.name === 'live')?.value.value;
  return { canvasName: canvas?.name?.value, live, words: region ? text(region).trim() : undefined };
}

// Waits until the live region's words satisfy `wanted` (a string, or a predicate); returns them.
async function waitForWords(screen, wanted, what = JSON.stringify(wanted), timeout = 3000) {
  const matches = typeof wanted === 'string' ? (w) => w === wanted : wanted;
  const deadline = Date.now() + timeout;
  for (;;) {
    const heard = await readOut(screen);
    assert.match(heard.canvasName ?? '', /^Kelvaro, a puzzle of turning tiles\. F10 opens the menus/, 'the canvas is named');
    assert.equal(heard.live, 'polite');
    if (heard.words !== undefined && matches(heard.words)) return heard.words;
    if (Date.now() > deadline) throw new Error(`the live region never said ${what}: it says "${heard.words}"`);
    await new Promise((resolve) => setTimeout(resolve, 30));
  }
}

// A tile as the words name it: place, then its edges from the top, clockwise.
const tileWords = (c, r, e) => `row ${r + 1}, column ${c + 1}: top ${e.top}, right ${e.right}, bottom ${e.bottom}, left ${e.left}.`;
const mismatchWords = (n) => (n === 1 ? '1 mismatch left.' : `${n} mismatches left.`);
const turnedTimes = (edges, turns) => { for (let i = 0; i < turns; i++) edges = turnClockwise(edges); return edges; };

// Waits for the words of a new game of SIDE x SIDE in three colors (the dialog's first sizes),
// different from `before`, and for its grid; returns the board on the screen, or null for a game
// that shows its banner at once.
async function newGameShown(screen, before) {
  const words = await waitForWords(screen, (w) => w !== before && w.startsWith(`A game of ${SIDE} by ${SIDE} tiles in 3 colors: `),
    'a new game');
  const shot = await screen.waitForScreen((s) => !isWhite(s.pixel(...NEW_GAME_DIALOG.inside)) &&
    (gridFrameShown(s, SIDE) || bannerShown(s)), 'the new grid');
  if (bannerShown(shot)) return null;
  const board = readBoard(shot, SIDE);
  assert.ok(words.endsWith(` ${mismatchWords(mismatchesOf(board))}`), `"${words}" counts the screen's mismatches`);
  return board;
}

// A tile whose turns either way show and leave the board unsolved, so that the banner hides nothing.
const tileToTurn = (board) => board.tiles.find(({ c, r, edges }) => new Set(Object.values(edges)).size > 1 &&
  mismatchesOf(board, c, r, 1) > 0 && mismatchesOf(board, c, r, 3) > 0);

// What the screen shows of tile (c, r) once it stands as `edges`, checked against the words.
async function tileShown(screen, c, r, edges) {
  await screen.waitForScreen((s) => JSON.stringify(tileEdges(s, SIDE, c, r)) === JSON.stringify(edges),
    `tile (${c}, ${r}) as ${JSON.stringify(edges)}`);
}

describe('within reach of every hand, and read out', () => {
  test('touch alone: a game through the menus, a turn, undo, redo, start over, marks, a long press', async () => {
    const screen = await openProgram({ hasTouch: true });
    const page = screen.page;
    // No mouse and no keyboard: every press the page gets is a finger's.
    await page.evaluate(() => {
      window.kelvaroPresses = [];
      document.addEventListener('pointerdown', (e) => window.kelvaroPresses.push(e.pointerType), true);
      document.addEventListener('keydown', () => window.kelvaroPresses.push('key'), true);
    });
    await waitForWords(screen, TITLE_WORDS);
    let board, tile, words = TITLE_WORDS;
    for (let game = 0; game < 10 && !tile; game++) {
      await screen.touch(...MAIN_BUTTON);
      await screen.waitForScreen((shot) => isWhite(shot.pixel(...MENU.inside)), 'the Main menu');
      await screen.touch(...MENU.newGame);
      await screen.waitForScreen((shot) => isWhite(shot.pixel(...NEW_GAME_DIALOG.inside)), 'the New Game dialog');
      await screen.touch(...NEW_GAME_DIALOG.startGame);
      board = await newGameShown(screen, words);
      words = (await readOut(screen)).words;
      tile = board && tileToTurn(board);
    }
    assert.ok(tile, 'some game has a tile whose turns show');
    const { c, r, edges: start } = tile;
    const [x0, y0] = gridOrigin(SIDE);
    const centre = [x0 + cellFor(SIDE) * c + cellFor(SIDE) / 2, y0 + cellFor(SIDE) * r + cellFor(SIDE) / 2];
    const turned = turnClockwise(start);
    const left = (turns) => mismatchWords(mismatchesOf(board, c, r, turns));
    const began = 'Every tile as the game began.';
    const steps = [
      { what: 'a tap on the tile', touch: centre, words: `Turned ${tileWords(c, r, turned)} ${left(1)}`, edges: turned },
      { what: 'Undo', touch: BAR_BUTTONS.undo, words: `Took back ${tileWords(c, r, start)} ${began} ${left(0)}`, edges: start },
      { what: 'Redo', touch: BAR_BUTTONS.redo, words: `Redid ${tileWords(c, r, turned)} ${left(1)}`, edges: turned },
      { what: 'Start over', touch: BAR_BUTTONS.startOver, words: `Turned ${tileWords(c, r, start)} ${began} ${left(0)}`, edges: start },
      { what: 'Marks', touch: BAR_BUTTONS.marks, words: 'Marks shown.' },
      { what: 'Marks again', touch: BAR_BUTTONS.marks, words: 'Marks hidden.', edges: start },
    ];
    for (const step of steps) {
      await screen.touch(...step.touch);
      await waitForWords(screen, step.words, `${JSON.stringify(step.words)} after ${step.what}`);
      if (step.edges) await tileShown(screen, c, r, step.edges);
    }

    // Held: clockwise at the press, then anticlockwise of where it began, told each time.
    const cdp = await screen.context.newCDPSession(page);
    const point = await screen.pagePoint(...centre);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: point.x, y: point.y }] });
    await waitForWords(screen, `Turned ${tileWords(c, r, turned)} ${left(1)}`, 'the press\'s turn');
    const anticlockwise = turnedTimes(start, 3);
    await waitForWords(screen, `Turned ${tileWords(c, r, anticlockwise)} ${left(3)}`, 'the held turn', LONG_PRESS_MS + 2000);
    await tileShown(screen, c, r, anticlockwise);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await new Promise((resolve) => setTimeout(resolve, LONG_PRESS_MS));
    await tileShown(screen, c, r, anticlockwise);
    await cdp.detach();

    const presses = await page.evaluate(() => window.kelvaroPresses);
    assert.ok(presses.length > 0 && presses.every((p) => p === 'touch'), `touch alone: ${presses}`);
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  test('keyboard alone, from the page\'s first moment: F10 to New Game, Enter, arrows and Enter to turn, N for New Game', async () => {
    const screen = await openProgram();
    const keyboard = screen.page.keyboard;
    assert.equal(await screen.page.evaluate(() => document.activeElement?.id), 'screen', 'the game has the focus');
    let words = await waitForWords(screen, TITLE_WORDS);
    let turnedOne = false;
    for (let game = 0; game < 10 && !turnedOne; game++) {
      if (game === 0) {
        await keyboard.press('F10');
        await screen.waitForScreen((shot) => isWhite(shot.pixel(...MENU.inside)), 'the Main menu');
        await keyboard.press('Enter');
      } else {
        await keyboard.press('n');
      }
      await screen.waitForScreen((shot) => isWhite(shot.pixel(...NEW_GAME_DIALOG.inside)), 'the New Game dialog');
      await keyboard.press('Enter');
      const board = await newGameShown(screen, words);
      words = (await readOut(screen)).words;
      if (!board) continue;
      // The first arrow shows the cursor on the upper left of the middle four, the next moves it.
      const at = (c, r) => board.tiles[r * SIDE + c].edges;
      await keyboard.press('ArrowRight');
      await waitForWords(screen, `Cursor on ${tileWords(0, 0, at(0, 0))}`);
      await keyboard.press('ArrowRight');
      await waitForWords(screen, `Cursor on ${tileWords(1, 0, at(1, 0))}`);
      await keyboard.press('ArrowDown');
      words = await waitForWords(screen, `Cursor on ${tileWords(1, 1, at(1, 1))}`);
      if (new Set(Object.values(at(1, 1))).size === 1 || mismatchesOf(board, 1, 1, 1) === 0) continue;
      await keyboard.press('Enter');
      const turned = turnClockwise(at(1, 1));
      await waitForWords(screen, `Turned ${tileWords(1, 1, turned)} ${mismatchWords(mismatchesOf(board, 1, 1, 1))}`);
      await tileShown(screen, 1, 1, turned);
      turnedOne = true;
    }
    assert.ok(turnedOne, 'some game has a tile (1, 1) whose turn shows');
    // N once more, over the game in play.
    await keyboard.press('n');
    await screen.waitForScreen((shot) => isWhite(shot.pixel(...NEW_GAME_DIALOG.inside)), 'the New Game dialog');
    await keyboard.press('Enter');
    await newGameShown(screen, (await readOut(screen)).words);
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  test('the page zooms: a pinch on the screen enlarges it', async () => {
    const screen = await openProgram({ hasTouch: true, isMobile: true, viewport: { width: 360, height: 640 } });
    const cdp = await screen.context.newCDPSession(screen.page);
    const point = await screen.pagePoint(120, 200);
    // Chromium here synthesizes pinches from a trackpad only; the page's viewport rule is the same.
    await cdp.send('Input.synthesizePinchGesture', { x: point.x, y: point.y, scaleFactor: 2, gestureSourceType: 'mouse' });
    await cdp.detach();
    const scale = await screen.page.evaluate(() => window.visualViewport.scale);
    assert.ok(scale > 1.5, `the page zoomed to ${scale}`);
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });
});

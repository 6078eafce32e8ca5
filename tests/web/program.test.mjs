// The program itself in the browser: a game started from the menu with the stylus on the
// canvas, a tap that turns a tile, Solve Puzzle and its win banner, typing into a dialog and the
// range message over it, the screen fitted to small and phone-sized windows, keyboard play with
// undo, and the notice after the program has ended.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { ScreenPage, servedSite } from './harness.mjs';
import {
  bannerMisses, bannerShown, CELL, choose, gridFrameShown, gridOrigin, isWhite, LETTERING, MENU, NEW_GAME_DIALOG,
  aboveBar, newGameDialog, readBoard, solvedAfterTurn, startGame, tileEdges, turnATile, turnClockwise, typeInto,
} from './game_screen.mjs';

const site = servedSite('KELVARO_WEB_SITE');

async function openProgram(contextOptions) {
  const screen = await ScreenPage.open(site.browser, site.server.url, contextOptions);
  await screen.waitForFirstFrame();
  return screen;
}

// The title screen, once its picture has replaced the blank window's white.
const TITLE_PICTURE_POINT = [120, 200];
function titleScreen(screen) {
  return screen.waitForScreen((shot) => !isWhite(shot.pixel(...TITLE_PICTURE_POINT)), 'the title screen');
}

// The canvas's place on the page, and whether it lies wholly inside the viewport.
async function screenBox(screen) {
  const box = await screen.page.locator('#screen').boundingBox();
  const viewport = screen.page.viewportSize();
  const inside = box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width + 0.05 &&
    box.y + box.height <= viewport.height + 0.05;
  return { ...box, inside };
}

describe('the program in the browser', () => {
  test('New Game, Start Game, a tap turns a tile clockwise, Solve Puzzle shows the win banner', async () => {
    const screen = await openProgram();
    await turnATile(screen, 2);
    await choose(screen, MENU.solvePuzzle);
    assert.ok(LETTERING.length > 1000, `the banner bitmap has lettering (${LETTERING.length} pixels)`);
    await screen.waitForScreen(bannerShown, 'the win banner', 3000,
      (s) => `${bannerMisses(s).length} of ${LETTERING.length} lettering pixels differ`);
    assert.equal(await screen.page.title(), 'Kelvaro', 'the main window\'s title names the page');
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  test('the grid side typed into the New Game dialog sets the grid', async () => {
    const screen = await openProgram();
    await newGameDialog(screen);
    await typeInto(screen, NEW_GAME_DIALOG.gridSideField, '5');
    await startGame(screen, 5);
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  // A message box over the dialog over the main window: three modal loops waiting at once.
  test('a side out of range gets the range message over the New Game dialog; after Enter the side typed instead starts the game', async () => {
    // The left edge of the message box (216 wide, centred), beside the dialog's white.
    const messageBoxEdge = [12, 140];
    const screen = await openProgram();
    await newGameDialog(screen);
    await typeInto(screen, NEW_GAME_DIALOG.gridSideField, '15');
    await screen.click(...NEW_GAME_DIALOG.startGame);
    await screen.waitForScreen((shot) => !isWhite(shot.pixel(...messageBoxEdge)), 'the range message');
    await screen.page.keyboard.press('Enter');
    await screen.waitForScreen((shot) => isWhite(shot.pixel(...messageBoxEdge)), 'the New Game dialog again');
    // The refused side is focused and selected: typing replaces it.
    await screen.page.keyboard.type('4');
    await startGame(screen, 4);
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  test('14 and 8 in the New Game dialog give a 14 x 14 grid of eight colors', async () => {
    const screen = await openProgram();
    await newGameDialog(screen);
    await typeInto(screen, NEW_GAME_DIALOG.gridSideField, '14');
    await typeInto(screen, NEW_GAME_DIALOG.colorsField, '8');
    await startGame(screen, 14);
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  test('each tab runs its own game: a second page neither ends nor shows the first one\'s game', async () => {
    const first = await openProgram();
    const second = await ScreenPage.openIn(first.context, site.server.url);
    await second.waitForFirstFrame();
    await newGameDialog(first);
    await startGame(first, 2);
    const secondShot = await second.screenshot();
    assert.ok(!gridFrameShown(secondShot, 2) && !bannerShown(secondShot), 'the second page still shows its title screen');
    await choose(second, MENU.newGame);
    await second.waitForScreen((shot) => isWhite(shot.pixel(...NEW_GAME_DIALOG.inside)), 'its own New Game dialog');
    assert.equal(await second.page.locator('#ended').isVisible(), false);
    await second.close();
    await first.close();
    assert.deepEqual([...first.errors, ...second.errors], []);
  });

  test('a 200 x 250 window shows the whole screen, scaled down, and a game starts through the menus', async () => {
    const screen = await openProgram({ viewport: { width: 200, height: 250 } });
    const box = await screenBox(screen);
    assert.ok(box.inside, `the screen at ${JSON.stringify(box)} lies inside the window`);
    assert.ok(Math.abs(box.height - 250) < 0.05, `it fills the limiting height (${box.height})`);
    await newGameDialog(screen);
    await startGame(screen, 2);
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  test('a 360 x 640 phone at one device pixel per CSS pixel has the screen fill its width', async () => {
    const screen = await openProgram({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 1 });
    const box = await screenBox(screen);
    assert.ok(box.inside, `the screen at ${JSON.stringify(box)} lies inside the window`);
    assert.equal(box.x, 0);
    assert.equal(box.width, 360);
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  test('after Exit a notice over the dimmed screen says so, and its button starts a new title screen', async () => {
    const screen = await openProgram();
    const title = await titleScreen(screen);
    await choose(screen, MENU.exit);
    const notice = screen.page.locator('#ended');
    await notice.waitFor({ state: 'visible', timeout: 3000 });
    assert.match(await notice.innerText(), /The game has ended/);
    const button = screen.page.locator('#restart');
    assert.equal(await button.innerText(), 'Play again');
    assert.ok(await button.evaluate((b) => b === document.activeElement), 'the button has the keyboard focus');
    // The notice covers the screen and dims it.
    const box = await screenBox(screen);
    const cover = await screen.page.evaluate(([x, y]) => {
      const under = document.elementFromPoint(x, y);
      return { id: under.closest('#ended')?.id, background: getComputedStyle(document.getElementById('ended')).backgroundColor };
    }, [box.x + 5, box.y + 5]);
    assert.equal(cover.id, 'ended', 'the screen\'s corner is under the notice');
    const alpha = Number(cover.background.match(/rgba\(0, 0, 0, ([\d.]+)\)/)?.[1]);
    assert.ok(alpha >= 0.3 && alpha < 1, `a see-through dark layer (${cover.background})`);

    await button.click();
    await notice.waitFor({ state: 'hidden', timeout: 3000 });
    await screen.waitForScreen((shot) => shot.data.equals(title.data), 'the title screen again');
    // A program that takes the menus again.
    await newGameDialog(screen);
    await startGame(screen, 2);
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  test('keys: Right shows the cursor on the centre tile, Enter turns the tile it moved to and only it, Ctrl+Z turns it back', async () => {
    const screen = await openProgram();
    const side = 3;
    const [x0, y0] = gridOrigin(side);
    // The cursor's frame: its left ring on the column just left of the tile.
    const framed = (shot, c, r) => shot.pixel(x0 + CELL * c - 1, y0 + CELL * r + 15).slice(0, 3).join() === '0,232,255';
    const edgesOf = (shot) => readBoard(shot, side).tiles.map((t) => JSON.stringify(t.edges));
    // A tile with one color on all four edges looks the same turned: Ctrl+N and Enter start
    // the same size again until tile (2, 1) shows its turn.
    let before, edges;
    for (let game = 0; game < 10 && !before; game++) {
      if (game === 0) {
        await newGameDialog(screen);
        await typeInto(screen, NEW_GAME_DIALOG.gridSideField, String(side));
        await startGame(screen, side);
      } else {
        await screen.page.keyboard.press('Control+n');
        await screen.waitForScreen((shot) => isWhite(shot.pixel(...NEW_GAME_DIALOG.inside)), 'the New Game dialog');
        await screen.page.keyboard.press('Enter');
        await screen.waitForScreen((shot) => !isWhite(shot.pixel(...NEW_GAME_DIALOG.inside)) &&
          (gridFrameShown(shot, side) || bannerShown(shot)), 'the same size again');
      }
      await screen.page.keyboard.press('ArrowRight');
      const centre = await screen.waitForScreen((shot) => framed(shot, 1, 1) || bannerShown(shot), 'the cursor on the centre tile');
      if (bannerShown(centre)) continue;
      await screen.page.keyboard.press('ArrowRight');
      const shot = await screen.waitForScreen((s) => framed(s, 2, 1) && !framed(s, 1, 1), 'the cursor on tile (2, 1)');
      edges = tileEdges(shot, side, 2, 1);
      // A turn that wins would hide the board under the banner.
      if (new Set(Object.values(edges)).size > 1 && !solvedAfterTurn(readBoard(shot, side), 2, 1)) before = shot;
    }
    assert.ok(before, 'some game has a tile (2, 1) whose turn shows');
    await screen.page.keyboard.press('Enter');
    const turned = JSON.stringify(turnClockwise(edges));
    const after = await screen.waitForScreen((s) => JSON.stringify(tileEdges(s, side, 2, 1)) === turned,
      'tile (2, 1) turned clockwise');
    const was = edgesOf(before), now = edgesOf(after);
    for (let i = 0; i < side * side; i++) if (i !== side + 2) assert.equal(now[i], was[i], `tile ${i % side}, ${Math.floor(i / side)}`);
    await screen.page.keyboard.press('Control+z');
    await screen.waitForScreen((s) => aboveBar(s).equals(aboveBar(before)), 'every pixel between the bars as before the turn');

    // The page takes the Ctrl keys the program uses from the browser and leaves it the others.
    await screen.page.evaluate(() => {
      window.kelvaroPrevented = [];
      window.addEventListener('keydown', (e) => { if (e.key !== 'Control' && e.key !== 'Shift') window.kelvaroPrevented.push([e.key, e.defaultPrevented]); });
    });
    for (const press of ['Control+z', 'Control+y', 'Control+Shift+Z', 'Control+r', 'Control+s', 'Control+f', 'Control+l']) {
      await screen.page.keyboard.press(press);
    }
    assert.deepEqual(await screen.page.evaluate(() => window.kelvaroPrevented),
      [['z', true], ['y', true], ['Z', true], ['r', true], ['s', false], ['f', false], ['l', false]]);
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  const endings = [
    { how: 'Exit in the Main menu', end: (screen) => choose(screen, MENU.exit) },
    { how: 'Ctrl+Q', end: (screen) => screen.page.keyboard.press('Control+q') },
  ];
  for (const { how, end } of endings) {
    test(`${how} ends the program and the page says so`, async () => {
      const screen = await openProgram();
      await end(screen);
      await screen.page.locator('#ended').waitFor({ state: 'visible', timeout: 3000 });
      await screen.close();
      assert.deepEqual(screen.errors, []);
    });
  }
});

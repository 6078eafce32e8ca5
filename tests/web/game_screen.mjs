// Driving the game on the page's screen: where its controls and tiles are, what the screen
// shows, and the steps that start a game and turn a tile.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

// Screen points of the controls, from the menu bar's, its menu's and the dialog's layouts.
export const MAIN_BUTTON = [15, 307];
export const BAR_BUTTONS = { undo: [131, 307], redo: [155, 307], startOver: [179, 307], marks: [203, 307] };
export const MENU = { newGame: [40, 282], solvePuzzle: [40, 242], exit: [40, 215], inside: [85, 270] };
export const NEW_GAME_DIALOG = { gridSideField: [28, 56], colorsField: [28, 85], startGame: [61, 111], inside: [200, 200] };
export const CELL = 30;
// The main window's client area starts below the 26-pixel navigation bar.
const CLIENT_TOP = 26;
const GRID_CENTRE = [120, CLIENT_TOP + 133];
const BANNER_ON_SCREEN = { left: 20, top: CLIENT_TOP + 64, width: 220, height: 132 };

// The screen between the navigation bar, whose clock and moves run on, and the menu bar, whose
// buttons grey and light as the moves change.
const BAR_TOP = 294;
export const aboveBar = (shot) => shot.data.subarray(CLIENT_TOP * 240 * 4, BAR_TOP * 240 * 4);

export const isWhite = ([r, g, b]) => r === 255 && g === 255 && b === 255;
const isBlack = ([r, g, b]) => r === 0 && g === 0 && b === 0;

// The grid's pitch: 30 up to 8 tiles a side, then the largest that fits the 240-pixel width.
export function cellFor(side) {
  return side <= 8 ? CELL : Math.floor(240 / side);
}

export function gridOrigin(side) {
  const half = Math.floor((cellFor(side) * side) / 2);
  return [GRID_CENTRE[0] - half, GRID_CENTRE[1] - half];
}

// The color class of the half-sphere on each edge of tile (c, r): red, green, blue or white,
// from the mean of a block well inside the half-sphere (blocks placed for 30-pixel cells).
const HALF_SPHERE_BLOCKS = { top: [11, 1, 19, 5], bottom: [11, 25, 19, 29], left: [1, 11, 5, 19], right: [25, 11, 29, 19] };
export function tileEdges(shot, side, c, r) {
  assert.equal(cellFor(side), CELL, 'the half-spheres are read on 30-pixel cells only');
  const [x0, y0] = gridOrigin(side);
  const edges = {};
  for (const [edge, [left, top, right, bottom]] of Object.entries(HALF_SPHERE_BLOCKS)) {
    const sum = [0, 0, 0];
    let count = 0;
    for (let y = top; y < bottom; y++) {
      for (let x = left; x < right; x++) {
        shot.pixel(x0 + CELL * c + x, y0 + CELL * r + y).slice(0, 3).forEach((v, i) => { sum[i] += v; });
        count++;
      }
    }
    const mean = sum.map((v) => v / count);
    edges[edge] = Math.min(...mean) > 150 ? 'white' : ['red', 'green', 'blue'][mean.indexOf(Math.max(...mean))];
  }
  return edges;
}

// The win banner's lettering as the bitmap has it: each source pixel inside the lettering (no
// transparent neighbour) with the colors of its 3 x 3 neighbourhood, one of which the scaled
// copy must show there, however it rounds.
function bannerLettering() {
  const bmp = readFileSync(new URL('../../resources/images/win.bmp', import.meta.url));
  const width = bmp.readInt32LE(18), height = bmp.readInt32LE(22), dataOffset = bmp.readUInt32LE(10);
  const palette = 14 + bmp.readUInt32LE(14);
  const stride = Math.ceil(width / 4) * 4;
  const index = (x, y) => bmp[dataOffset + (height - 1 - y) * stride + x];
  const color = (i) => [bmp[palette + 4 * i + 2], bmp[palette + 4 * i + 1], bmp[palette + 4 * i]].join();
  const lettering = [];
  for (let y = 1; y < height - 1; y++) {
    for (let x = 1; x < width - 1; x++) {
      const neighbourhood = [];
      for (let dy = -1; dy <= 1; dy++) for (let dx = -1; dx <= 1; dx++) neighbourhood.push(index(x + dx, y + dy));
      if (neighbourhood.includes(0)) continue;  // the key color, transparent, is index 0
      lettering.push({ x: (x + 0.5) / width, y: (y + 0.5) / height, colors: new Set(neighbourhood.map(color)) });
    }
  }
  return lettering;
}

export const LETTERING = bannerLettering();
export function bannerMisses(shot) {
  const { left, top, width, height } = BANNER_ON_SCREEN;
  return LETTERING.filter((p) => !p.colors.has(
    shot.pixel(Math.floor(left + p.x * width), Math.floor(top + p.y * height)).slice(0, 3).join()));
}
export const bannerShown = (shot) => bannerMisses(shot).length === 0;

export const turnClockwise = (e) => ({ top: e.left, bottom: e.right, left: e.bottom, right: e.top });

export function readBoard(shot, side) {
  const tiles = [];
  for (let r = 0; r < side; r++) for (let c = 0; c < side; c++) tiles.push({ c, r, edges: tileEdges(shot, side, c, r) });
  return { side, tiles };
}

// The pairs of touching edges that differ, with tile (c, r) turned clockwise `turns` times.
export function mismatchesOf(board, c = 0, r = 0, turns = 0) {
  const at = (x, y) => {
    let edges = board.tiles[y * board.side + x].edges;
    for (let i = 0; x === c && y === r && i < turns; i++) edges = turnClockwise(edges);
    return edges;
  };
  let count = 0;
  for (let y = 0; y < board.side; y++) {
    for (let x = 0; x < board.side; x++) {
      if (x + 1 < board.side && at(x, y).right !== at(x + 1, y).left) count++;
      if (y + 1 < board.side && at(x, y).bottom !== at(x, y + 1).top) count++;
    }
  }
  return count;
}

// Whether turning tile (c, r) would leave no pair of touching edges that differ.
export const solvedAfterTurn = (board, c, r) => mismatchesOf(board, c, r, 1) === 0;

export async function choose(screen, menuItem) {
  await screen.click(...MAIN_BUTTON);
  await screen.waitForScreen((shot) => isWhite(shot.pixel(...MENU.inside)), 'the Main menu');
  await screen.click(...menuItem);
}

// The grid's left frame line, from its top to its bottom.
export function gridFrameShown(shot, side) {
  const [x0, y0] = gridOrigin(side);
  for (let y = y0; y < y0 + cellFor(side) * side; y++) if (!isBlack(shot.pixel(x0, y))) return false;
  return true;
}

// Starts the game and waits for its grid, or for the banner of a game that starts solved.
export async function startGame(screen, side) {
  await screen.click(...NEW_GAME_DIALOG.startGame);
  return screen.waitForScreen((shot) => !isWhite(shot.pixel(...NEW_GAME_DIALOG.inside)) &&
    (gridFrameShown(shot, side) || bannerShown(shot)), `a ${side} x ${side} grid`);
}

// Replaces the text of a New Game entry field (one of NEW_GAME_DIALOG's fields) by `text`.
export async function typeInto(screen, field, text) {
  await screen.click(...field);
  await screen.page.keyboard.press('End');
  await screen.page.keyboard.press('Backspace');
  await screen.page.keyboard.type(text);
}

export async function newGameDialog(screen) {
  await choose(screen, MENU.newGame);
  await screen.waitForScreen((shot) => isWhite(shot.pixel(...NEW_GAME_DIALOG.inside)), 'the New Game dialog');
}

// Taps a tile of the board on `shot` whose turn shows (its half-spheres are not all alike, and
// the turn does not solve the board so that the banner hides it) and waits until it has turned
// a quarter turn clockwise; the screen then, or none when no tile of the board would do.
export async function turnShownTile(screen, side, shot) {
  const board = readBoard(shot, side);
  const tile = board.tiles.find(({ c, r, edges }) => new Set(Object.values(edges)).size > 1 && !solvedAfterTurn(board, c, r));
  if (!tile) return null;
  const [x0, y0] = gridOrigin(side);
  const cell = cellFor(side);
  await screen.click(x0 + cell * tile.c + Math.floor(cell / 2), y0 + cell * tile.r + Math.floor(cell / 2));
  // A quarter turn clockwise: what was on the left is on top, the top goes right, and so on.
  const turned = turnClockwise(tile.edges);
  return screen.waitForScreen((s) => JSON.stringify(tileEdges(s, side, tile.c, tile.r)) === JSON.stringify(turned),
    `tile (${tile.c}, ${tile.r}) turned from ${JSON.stringify(tile.edges)} to ${JSON.stringify(turned)}`);
}

// Starts games of the given side until one has a tile whose turn shows, and turns it; the
// screen after the turn.
export async function turnATile(screen, side) {
  for (let game = 0; game < 10; game++) {
    await newGameDialog(screen);
    await typeInto(screen, NEW_GAME_DIALOG.gridSideField, String(side));
    const shot = await startGame(screen, side);
    if (bannerShown(shot)) continue;
    const turned = await turnShownTile(screen, side, shot);
    if (turned) return turned;
  }
  assert.fail('no game of ten has a tile whose turn shows');
}

// The pixels of the grid of the given side, row by row.
export function gridPixels(shot, side) {
  const [x0, y0] = gridOrigin(side);
  const width = cellFor(side) * side, rows = [];
  for (let y = y0; y < y0 + width; y++) rows.push(shot.data.subarray((y * 240 + x0) * 4, (y * 240 + x0 + width) * 4));
  return Buffer.concat(rows);
}

// The title screen, once its picture has replaced the blank window's white, and the band over
// its art where the line offering a kept game goes.
export const titleShown = (shot) => !isWhite(shot.pixel(120, 200));
export const continueBand = (shot) => shot.data.subarray((CLIENT_TOP + 212) * 240 * 4, (CLIENT_TOP + 232) * 240 * 4);

// Waits for the title to offer the kept game (its band unlike that of `plainTitle`, a title
// screen with nothing kept), taps the title and waits until the grid is that of `played`; the
// screen then.
export async function continueKeptGame(screen, plainTitle, side, played) {
  await screen.waitForScreen((shot) => titleShown(shot) && !continueBand(shot).equals(continueBand(plainTitle)),
    'the line offering the kept game');
  await screen.click(120, 200);
  return screen.waitForScreen((shot) => gridPixels(shot, side).equals(gridPixels(played, side)), 'the grid as it was played');
}

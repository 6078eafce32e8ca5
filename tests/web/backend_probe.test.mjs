// The web backend in a real browser, through the probe page: the picture reaches the canvas
// unchanged, the stylus, keys and the page's visibility arrive as the program's input, waits keep
// their deadlines.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { ScreenPage, servedSite } from './harness.mjs';

const site = servedSite('KELVARO_WEB_PROBE_SITE');

async function openProbe(contextOptions) {
  const screen = await ScreenPage.open(site.browser, site.server.url, contextOptions);
  await screen.waitForLine('ready');
  return screen;
}

// The lines the probe logged after `ready`, less the stylus moves, which come in any number.
function inputLines(screen) {
  return screen.lines.slice(screen.lines.indexOf('ready') + 1).filter((line) => !line.startsWith('StylusMove'));
}

async function waitForInputLines(screen, count) {
  const deadline = Date.now() + 3000;
  while (inputLines(screen).length < count && Date.now() < deadline) await new Promise((r) => setTimeout(r, 10));
  return inputLines(screen);
}

describe('web backend', () => {
  test('shows every pixel of the presented screen opaque and in place', async () => {
    const screen = await openProbe();
    const shot = await screen.screenshot();
    for (const [x, y] of [[0, 0], [239, 0], [17, 255], [120, 256], [239, 319]]) {
      assert.deepEqual(shot.pixel(x, y), [x, y % 256, 0x80 + Math.floor(y / 256), 255], `pixel (${x}, ${y})`);
    }
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  test('a wait without input returns at its deadline', async () => {
    const screen = await openProbe();
    const [, got, waited] = screen.lines.find((line) => line.startsWith('waited')).split(' ').map(Number);
    assert.equal(got, 0, 'no input arrived');
    assert.ok(waited >= 100 && waited < 1000, `waited ${waited} ms for a 100 ms deadline`);
    await screen.close();
  });

  // The screen's size in CSS pixels: a whole number of device pixels per screen pixel where
  // that fills at least 80 % of the limiting side, else the largest scale that fits. Between
  // whole numbers the canvas holds each screen pixel as a block of the next whole number of
  // pixels, smoothed down; below one device pixel per screen pixel it is smoothed from one.
  const scales = [
    { viewport: { width: 240, height: 320 }, deviceScaleFactor: 1, size: [240, 320], rendering: 'pixelated', blocks: 1 },
    { viewport: { width: 800, height: 1000 }, deviceScaleFactor: 1, size: [720, 960], rendering: 'pixelated', blocks: 1 },
    { viewport: { width: 500, height: 2000 }, deviceScaleFactor: 2, size: [480, 640], rendering: 'pixelated', blocks: 1 },
    // Two device pixels fill exactly 80 % of the width.
    { viewport: { width: 400, height: 700 }, deviceScaleFactor: 1.5, size: [320, 640 / 1.5], rendering: 'pixelated', blocks: 1 },
    // One pixel would fill two thirds, 1.5 fills the width: drawn at 2, smoothed down.
    { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, size: [360, 480], rendering: 'auto', blocks: 2 },
    // One pixel would fill 77 % of the width: 1.29, to whole device pixels.
    { viewport: { width: 310, height: 1000 }, deviceScaleFactor: 1, size: [310, 413], rendering: 'auto', blocks: 2 },
    // Four device pixels fill 89 % of a 1080-pixel-wide phone.
    { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, size: [320, 1280 / 3], rendering: 'pixelated', blocks: 1 },
    // Smaller than the screen: scaled down to fit the height.
    { viewport: { width: 200, height: 250 }, deviceScaleFactor: 1, size: [187, 250], rendering: 'auto', blocks: 1 },
  ];
  for (const { viewport, deviceScaleFactor, size, rendering, blocks } of scales) {
    test(`fits the screen to ${viewport.width} x ${viewport.height} at ${deviceScaleFactor}`, async () => {
      const screen = await openProbe({ viewport, deviceScaleFactor });
      const style = await screen.page.locator('#screen').evaluate((canvas) => {
        const computed = getComputedStyle(canvas);
        const box = canvas.getBoundingClientRect();
        return { width: parseFloat(computed.width), height: parseFloat(computed.height), rendering: computed.imageRendering,
                 left: box.left, top: box.top, canvas: [canvas.width, canvas.height] };
      });
      assert.deepEqual(style.canvas, [240 * blocks, 320 * blocks]);
      // The canvas holds the presented screen, each of its pixels one even block.
      const block = await screen.page.locator('#screen').evaluate((canvas, [x, y, k]) =>
        Array.from(canvas.getContext('2d').getImageData(x * k, y * k, k, k).data), [17, 255, blocks]);
      for (let i = 0; i < block.length; i += 4) assert.deepEqual(block.slice(i, i + 4), [17, 255, 0x80, 255]);
      assert.ok(Math.abs(style.width - size[0]) < 0.05, `width ${style.width}, expected ${size[0]}`);
      assert.ok(Math.abs(style.height - size[1]) < 0.05, `height ${style.height}, expected ${size[1]}`);
      assert.equal(style.rendering, rendering);
      // Centred, its corner on a device pixel (as near as layout's 1/64 of a CSS pixel goes).
      for (const [at, length, room] of [[style.left, style.width, viewport.width], [style.top, style.height, viewport.height]]) {
        const device = at * deviceScaleFactor;
        assert.ok(Math.abs(device - Math.round(device)) < 0.05, `corner at ${device} device pixels`);
        assert.ok(Math.abs(at - (room - length) / 2) <= 1 / deviceScaleFactor, `${at} centres ${length} in ${room}`);
      }
      // The corners of the screen still map to the corner pixels.
      await screen.click(0, 0);
      await screen.click(239, 319);
      assert.deepEqual(await waitForInputLines(screen, 4),
        ['StylusDown 0 0 0 0', 'StylusUp 0 0 0 0', 'StylusDown 239 319 0 0', 'StylusUp 239 319 0 0']);
      await screen.close();
    });
  }

  test('a click, a touch and a drag arrive as the stylus at screen points', async () => {
    const screen = await openProbe({ hasTouch: true });
    await screen.click(10, 20);
    await screen.touch(200, 300);
    const from = await screen.pagePoint(50, 60);
    const to = await screen.pagePoint(70, 80);
    await screen.page.mouse.move(from.x, from.y);
    await screen.page.mouse.down();
    await screen.page.mouse.move(to.x, to.y, { steps: 4 });
    // Leaving the canvas keeps the stylus down; its points stay on the screen.
    await screen.page.mouse.move(to.x + 5000, to.y + 5000);
    await screen.page.mouse.up();
    assert.deepEqual(await waitForInputLines(screen, 6), [
      'StylusDown 10 20 0 0', 'StylusUp 10 20 0 0',
      'StylusDown 200 300 0 0', 'StylusUp 200 300 0 0',
      'StylusDown 50 60 0 0', 'StylusUp 239 319 0 0',
    ]);
    assert.ok(screen.lines.includes('StylusMove 70 80 0 0'), 'the drag passed through (70, 80)');
    const shot = await screen.screenshot();
    assert.deepEqual(shot.pixel(10, 20), [255, 255, 255, 255], 'the frame after the tap reached the canvas');
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  test('a right click arrives as the alternate button at its screen point', async () => {
    const screen = await openProbe();
    const p = await screen.pagePoint(30, 40);
    await screen.page.mouse.click(p.x, p.y, { button: 'right' });
    await screen.click(31, 41);
    assert.deepEqual(await waitForInputLines(screen, 3), ['AlternateDown 30 40 0 0', 'StylusDown 31 41 0 0', 'StylusUp 31 41 0 0']);
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  const keys = [
    { press: 'a', lines: ['KeyDown 0 0 65 0', 'Character 0 0 0 97', 'KeyUp 0 0 65 0'] },
    { press: 'Shift+A', lines: ['KeyDown 0 0 16 0', 'KeyDown 0 0 65 0', 'Character 0 0 0 65', 'KeyUp 0 0 65 0', 'KeyUp 0 0 16 0'] },
    { press: '7', lines: ['KeyDown 0 0 55 0', 'Character 0 0 0 55', 'KeyUp 0 0 55 0'] },
    { press: 'Enter', lines: ['KeyDown 0 0 13 0', 'KeyUp 0 0 13 0'] },
    { press: 'Control+q', lines: ['KeyDown 0 0 17 0', 'KeyDown 0 0 81 0', 'KeyUp 0 0 81 0', 'KeyUp 0 0 17 0'] },
    { press: 'Backspace', lines: ['KeyDown 0 0 8 0', 'KeyUp 0 0 8 0'] },
    { press: 'ArrowLeft', lines: ['KeyDown 0 0 37 0', 'KeyUp 0 0 37 0'] },
    { press: 'Delete', lines: ['KeyDown 0 0 46 0', 'KeyUp 0 0 46 0'] },
    { press: 'Tab', lines: ['KeyDown 0 0 9 0', 'KeyUp 0 0 9 0'] },
    { press: 'F5', lines: [] },
  ];
  test('keys arrive as virtual keys, typed text as characters', async () => {
    const screen = await openProbe();
    let seen = 0;
    for (const { press, lines } of keys) {
      await screen.page.keyboard.press(press);
      await screen.page.keyboard.press('Space');  // a marker, so a key that gives nothing shows too
      const got = (await waitForInputLines(screen, seen + lines.length + 3)).slice(seen);
      assert.deepEqual(got, [...lines, 'KeyDown 0 0 32 0', 'Character 0 0 0 32', 'KeyUp 0 0 32 0'], press);
      seen += got.length;
    }
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  test('the page hidden, shown again and unloaded arrive as the host hidden and shown', async () => {
    const screen = await openProbe();
    await screen.page.evaluate(() => {
      const show = (state) => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
        document.dispatchEvent(new Event('visibilitychange'));
      };
      show('hidden');
      show('visible');
      window.dispatchEvent(new PageTransitionEvent('pagehide'));
    });
    assert.deepEqual(await waitForInputLines(screen, 3), ['HostHidden 0 0 0 0', 'HostShown 0 0 0 0', 'HostHidden 0 0 0 0']);
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  test('the page says the program has ended when it returns', async () => {
    const screen = await openProbe();
    assert.equal(await screen.page.locator('#ended').isVisible(), false);
    await screen.page.keyboard.press('Escape');
    await screen.page.locator('#ended').waitFor({ state: 'visible', timeout: 3000 });
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });
});

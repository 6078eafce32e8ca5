// The page as an app a phone installs: its manifest as Chromium reads it, naming icons that
// exist at the sizes it says, maskable ones among them; its favicon and description; a canvas
// whose box is in place before the first frame; the service worker, which lets a game start, a
// tile turn and every icon load once the network is gone; and a newer build served at the same
// address while a game is in play, which waits for the next start or the player's word and
// never takes the game away.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { inflateSync } from 'node:zlib';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { continueKeptGame, titleShown, turnATile, turnShownTile } from './game_screen.mjs';
import { ScreenPage, serve, servedSite } from './harness.mjs';

const site = servedSite('KELVARO_WEB_SITE');

// Width x height of a PNG file, from its header.
function pngSize(file) {
  const bytes = readFileSync(file);
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG', `${file} is a PNG file`);
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

// The top-left pixel of an 8-bit RGBA PNG, read with the system's own zlib.
function pngCorner(file) {
  const bytes = readFileSync(file);
  assert.equal(bytes[24], 8, '8 bits per channel');
  assert.equal(bytes[25], 6, 'RGBA');
  const chunks = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at), type = bytes.subarray(at + 4, at + 8).toString('latin1');
    if (type === 'IDAT') chunks.push(bytes.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const rows = inflateSync(Buffer.concat(chunks));
  // The first row's filter byte, then its first pixel; with no left or upper neighbour every
  // filter but Paeth's and Average's leaves the first pixel as it is.
  assert.ok([0, 1, 2].includes(rows[0]), `first row filter ${rows[0]}`);
  return { red: rows[1], green: rows[2], blue: rows[3], alpha: rows[4] };
}

// The page at `url`, once its first frame is drawn and the service worker controls it.
async function openControlled(url) {
  const screen = await ScreenPage.open(site.browser, url);
  await screen.waitForFirstFrame();
  await screen.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
  return screen;
}

const cacheNames = (screen) => screen.page.evaluate(() => caches.keys());

// Polls `probe` in the page until it returns true; the page may reload meanwhile.
async function waitInPage(screen, probe, what, timeout = 10000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    if (await screen.page.evaluate(probe).catch(() => false)) return;
    if (Date.now() > deadline) throw new Error(`the page never came to ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

describe('the page as an installable app', () => {
  test('the manifest parses, is installable, and names existing icons of the sizes it gives', async () => {
    const screen = await ScreenPage.open(site.browser, site.server.url);
    const cdp = await screen.context.newCDPSession(screen.page);
    const { errors, manifest, data } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    assert.equal(manifest.name, 'Kelvaro');
    assert.equal(manifest.display, 'kStandalone');
    assert.equal(manifest.orientation, 'PORTRAIT');
    // The navigation bar's blue and the empty screen's black.
    assert.equal(manifest.themeColor, 'rgba(0,51,153,1)');
    assert.equal(manifest.backgroundColor, 'rgba(0,0,0,1)');
    assert.ok(manifest.icons.length >= 2);
    for (const icon of manifest.icons) {
      const file = join(site.folder, new URL(icon.url).pathname);
      assert.equal(pngSize(file), icon.sizes, `${icon.url} is ${icon.sizes}`);
    }
    assert.ok(manifest.icons.some((icon) => icon.sizes === '512x512'), 'a 512 x 512 icon for the splash screen');
    // Maskable icons, which a launcher may cut to any shape: full squares, at the sizes asked for.
    // Chromium's parsed manifest leaves the purpose out; it is read from the file, its icons
    // those Chromium lists.
    const written = JSON.parse(data).icons;
    assert.deepEqual(written.map((icon) => new URL(icon.src, site.server.url).href), manifest.icons.map((icon) => icon.url));
    const maskable = written.filter((icon) => icon.purpose.split(' ').includes('maskable'));
    assert.deepEqual(maskable.map((icon) => icon.sizes).sort(), ['192x192', '512x512']);
    for (const icon of maskable) assert.equal(pngCorner(join(site.folder, icon.src)).alpha, 255, `${icon.src} is a full square`);
    assert.ok(written.some((icon) => icon.purpose.split(' ').includes('any')), 'icons for any purpose too');
    // The test's browser profile is an incognito one, the only reason left not to offer an install.
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  test('the page has a description and a favicon drawn from the icon', async () => {
    const screen = await ScreenPage.open(site.browser, site.server.url);
    const head = await screen.page.evaluate(() => ({
      description: document.querySelector('meta[name=description]')?.content ?? '',
      icons: [...document.querySelectorAll('link[rel=icon]')].map((link) => ({ href: link.href, sizes: link.sizes.value })),
    }));
    assert.ok(head.description.length >= 50, `a description a search result can show: "${head.description}"`);
    assert.deepEqual(head.icons.map((icon) => icon.sizes).sort(), ['16x16', '32x32']);
    for (const icon of head.icons) {
      assert.equal(pngSize(join(site.folder, new URL(icon.href).pathname)), icon.sizes);
      assert.equal(pngCorner(join(site.folder, new URL(icon.href).pathname)).alpha, 0, 'a shape on transparency');
    }
    await screen.close();
    assert.deepEqual(screen.errors, []);
  });

  test('the canvas has its final box before the first frame, and nothing shifts', async () => {
    for (const viewport of [{ width: 480, height: 640 }, { width: 1280, height: 720 }, { width: 360, height: 560 }]) {
      const context = await site.browser.newContext({ viewport });
      // Before any of the page's scripts: the box when the document is parsed, and every shift.
      await context.addInitScript(() => {
        self.kelvaroShifts = [];
        new PerformanceObserver((list) => self.kelvaroShifts.push(...list.getEntries().map((e) => e.value)))
          .observe({ type: 'layout-shift', buffered: true });
        document.addEventListener('DOMContentLoaded', () => {
          const box = document.getElementById('screen').getBoundingClientRect();
          self.kelvaroBoxAtLoad = { x: box.x, y: box.y, width: box.width, height: box.height,
                                    framesBefore: performance.getEntriesByName('kelvaro-first-frame').length };
        });
      });
      const screen = await ScreenPage.openIn(context, site.server.url, true);
      await screen.waitForFirstFrame();
      const seen = await screen.page.evaluate(() => {
        const box = document.getElementById('screen').getBoundingClientRect();
        return { atLoad: self.kelvaroBoxAtLoad, now: { x: box.x, y: box.y, width: box.width, height: box.height },
                 shifts: self.kelvaroShifts };
      });
      assert.equal(seen.atLoad.framesBefore, 0, 'the box was taken before the first frame');
      const { framesBefore, ...atLoad } = seen.atLoad;
      assert.deepEqual(atLoad, seen.now, `at ${viewport.width} x ${viewport.height}`);
      assert.ok(seen.now.width >= 240 && seen.now.height >= 320, `the screen at full size or more: ${JSON.stringify(seen.now)}`);
      assert.deepEqual(seen.shifts, [], `no layout shift at ${viewport.width} x ${viewport.height}`);
      await screen.close();
      assert.deepEqual(screen.errors, []);
    }
  });

  test('after the first load the game starts and a tile turns with the network gone', async () => {
    const screen = await openControlled(site.server.url);
    await screen.context.setOffline(true);
    await screen.page.reload();
    await screen.waitForFirstFrame();
    await turnATile(screen, 2);
    assert.deepEqual(screen.errors, []);
    // Every icon the manifest and the page name loads from the cache.
    const icons = await screen.page.evaluate(async () => {
      const manifest = await (await fetch('manifest.webmanifest')).json();
      const names = [...manifest.icons.map((icon) => icon.src),
        ...[...document.querySelectorAll('link[rel=icon], link[rel=apple-touch-icon]')].map((link) => link.getAttribute('href'))];
      return Promise.all(names.map((name) => fetch(name).then((r) => `${name} ${r.status} ${r.headers.get('content-type')}`,
        () => `${name} failed`)));
    });
    assert.ok(icons.length >= 7, icons.join(', '));
    for (const icon of icons) assert.match(icon, / 200 image\/png$/);
    // Anything the cache does not hold fails to load: the network is off indeed.
    const fetched = await screen.page.evaluate(() => fetch('not-cached').then(() => 'loaded', () => 'failed'));
    assert.equal(fetched, 'failed');
    await screen.close();
  });

  // The second build: the same site with a changed script, its worker stamped as the build does.
  function secondBuild() {
    const second = mkdtempSync(join(tmpdir(), 'kelvaro-second-build-'));
    cpSync(site.folder, second, { recursive: true });
    appendFileSync(join(second, 'kelvaro.js'), '\nself.kelvaroSecondBuild = true;\n');
    execFileSync(process.env.KELVARO_CMAKE, [`-DSITE=${second}`, `-DTEMPLATE=${process.env.KELVARO_WEB_WORKER_TEMPLATE}`,
      '-DNAME=kelvaro', `-DVERSION=${process.env.KELVARO_VERSION}`, '-P', process.env.KELVARO_WEB_WORKER_STAMP]);
    return second;
  }

  // The first build served, then `play` with the second one at hand, then both gone.
  async function withTwoBuilds(play) {
    const second = secondBuild();
    const server = await serve(site.folder);
    try {
      await play(server, second);
    } finally {
      await server.close();
      rmSync(second, { recursive: true, force: true });
    }
  }

  const SIDE = 4;
  const inSecondBuild = (screen) => screen.page.evaluate(() => self.kelvaroSecondBuild === true);

  test('a newer build on the server while a game is in play: the game plays on, a notice offers the build, the next start runs it with the game kept', async () => {
    await withTwoBuilds(async (server, second) => {
      const screen = await openControlled(server.url);
      const plain = await screen.waitForScreen(titleShown, 'the title screen');
      const [first] = await cacheNames(screen);
      let played = await turnATile(screen, SIDE);
      // The player comes back to the page: the kept build starts from the cache, the game continues,
      // and meanwhile the browser finds the newer build on the server.
      server.serveFolder(second);
      await screen.page.reload();
      await screen.waitForFirstFrame();
      played = await turnShownTile(screen, SIDE, await continueKeptGame(screen, plain, SIDE, played));
      await screen.page.evaluate(() => { self.kelvaroSamePage = true; });
      const notice = screen.page.locator('#update');
      await notice.waitFor({ state: 'visible', timeout: 10000 });
      assert.match(await notice.innerText(), /new version/);
      // Long enough for a worker that took over at once to have reloaded the page.
      await new Promise((resolve) => setTimeout(resolve, 4000));
      assert.equal(await screen.page.evaluate(() => self.kelvaroSamePage), true, 'the page was not reloaded');
      assert.equal(await inSecondBuild(screen), false);
      assert.equal(await screen.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.waiting !== null)),
        true, 'the newer build\'s worker waits');
      played = await turnShownTile(screen, SIDE, await screen.screenshot());
      assert.ok(played, 'the game plays on');

      // The next start: the page closed, the app opened again.
      const context = screen.context;
      await screen.page.close();
      const next = await ScreenPage.openIn(context, server.url);
      await next.waitForFirstFrame();
      assert.equal(await inSecondBuild(next), true, 'the newer build runs');
      await continueKeptGame(next, plain, SIDE, played);
      const names = await cacheNames(next);
      assert.equal(names.length, 1, `one cache left: ${names}`);
      assert.notEqual(names[0], first);
      // And the second build is what plays offline now.
      await context.setOffline(true);
      await next.page.reload();
      await next.waitForFirstFrame();
      assert.equal(await inSecondBuild(next), true);
      await context.close();
      assert.deepEqual([...screen.errors, ...next.errors], []);
    });
  });

  test('Update now in the notice loads the newer build at once; another page of the old build plays on, and its Play again loads the newer build', async () => {
    await withTwoBuilds(async (server, second) => {
      const playing = await openControlled(server.url);
      const plain = await playing.waitForScreen(titleShown, 'the title screen');
      const played = await turnATile(playing, SIDE);
      await playing.page.evaluate(() => { self.kelvaroSamePage = true; });
      server.serveFolder(second);
      const other = await ScreenPage.openIn(playing.context, server.url);
      await other.page.locator('#update-now').click({ timeout: 10000 });
      await waitInPage(other, () => self.kelvaroSecondBuild === true, 'the second build');
      // The page in play was neither reloaded nor stopped.
      assert.equal(await playing.page.evaluate(() => self.kelvaroSamePage), true, 'the playing page was not reloaded');
      const later = await turnShownTile(playing, SIDE, await playing.screenshot());
      assert.ok(later, 'its game plays on');
      // Its program ended (the game kept), Play again loads the newer build, which continues the game.
      await playing.page.keyboard.press('Control+q');
      await playing.page.locator('#restart').click({ timeout: 3000 });
      await waitInPage(playing, () => self.kelvaroSecondBuild === true, 'the second build in the page that played');
      await playing.waitForFirstFrame();
      await continueKeptGame(playing, plain, SIDE, later);
      await playing.close();
      assert.deepEqual([...playing.errors, ...other.errors], []);
    });
  });
});

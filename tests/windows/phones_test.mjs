// The Windows game under Wine with phones: started with --phones --listen 127.0.0.1:PORT
// in a private X server, its join screen's codes read as each seat's address on that
// port; three phone-sized pages in Debian's chromium join the three seats through them
// and the join screen shows them taken; Enter starts, and the page whose turn it is holds
// the spin button and picks a consonant until a letter is taken; Escape then ends the
// game with status 0 and every page says "Gra zakończona".
// Usage: node phones_test.mjs GAME_WINDOWS_PATH OUTPUT_FOLDER, with Wine's prefix and
// user in the environment.
import { chromium } from '../browser/node_modules/playwright-core/index.mjs';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { GameHost, LETTERS, VOWELS, freePort, sleep } from '../browser/game_host.mjs';

const [game, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });
const shot = (name) => join(outDir, 'phones-' + name + '.png');

let failures = 0;
function check(holds, what) {
  console.log((holds ? 'ok   ' : 'FAIL ') + what);
  if (!holds)
    failures++;
  return holds;
}

// The whole run is bounded: a game that hangs fails the test instead of holding it.
const watchdog = setTimeout(() => {
  console.log('FAIL the test did not finish within 240 s');
  process.exit(1);
}, 240000);

const host = new GameHost();
const port = await freePort();
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
try {
  // --new: the run shares its Wine profile with the other scenarios, whose kept game
  // would otherwise be asked about after the join screen.
  await host.start('wine', [game, '--phones', '--listen', '127.0.0.1:' + port, '--new']);
  const addresses = await host.joinAddresses(shot('join'), 60000);
  check([1, 2, 3].every((s) => addresses[s] && addresses[s].startsWith('http://127.0.0.1:' + port + '/' + s + '/')),
        "the join screen's codes read as each seat's address on 127.0.0.1:" + port);

  const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
  const errors = [];
  const pages = [];
  for (const [seat, name] of [[1, 'Łucja'], [2, 'Ola'], [3, 'Żaneta']]) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    page.setDefaultTimeout(5000);
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(addresses[seat]);
    await page.waitForFunction(() => typeof last !== 'undefined' && last !== null, null, { timeout: 5000 });
    await page.fill('#name', name);
    await page.press('#name', 'Enter');
    pages.push({ page, session: await context.newCDPSession(page) });
  }
  const table = () => pages[0].page.evaluate(() => last);
  let named = false;
  for (const end = Date.now() + 3000; !named && Date.now() < end; await sleep(200))
    named = (await table()).names.join(',') === 'Łucja,Ola,Żaneta';
  await sleep(500);
  host.screenshot(shot('join-taken'));
  check(named, 'the three phones took their seats, with their names');

  await host.key('Return');
  for (const end = Date.now() + 5000; host.joinShown() && Date.now() < end;)
    await sleep(100);
  check(!host.joinShown(), 'Enter starts the game');

  // Whoever's turn it is spins from their page, then picks a consonant not yet used, until
  // a letter is taken (a STOP or a BANKRUT passes the turn on).
  const used = (t) => t.used.includes('1');
  const state = (t) => JSON.stringify([t.turn, t.message, t.used, t.rows]);
  for (let actions = 0; actions < 24 && !used(await table()); actions++) {
    const t = await table();
    const { page, session } = pages[t.turn];
    if (t.message === 'Zakręć kołem') {
      const box = await page.locator('#spin').boundingBox();
      const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
      await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
      await sleep(500);
      await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    } else if (t.message === 'Wybierz spółgłoskę') {
      const k = LETTERS.findIndex((l, i) => !VOWELS.includes(l) && t.used[i] === '0') + 1;
      await page.tap(`.key:nth-child(${k})`);
    } else {
      await sleep(200);
      continue;
    }
    const before = state(t);
    for (const end = Date.now() + 20000; state(await table()) === before && Date.now() < end;)
      await sleep(150);
  }
  await host.waitStill(1000, 15000);
  host.screenshot(shot('letter'));
  const t = await table();
  await pages[t.turn].page.screenshot({ path: shot('page') });
  check(used(t), 'a phone held the spin and picked a consonant, which the game took');
  check(errors.length === 0, 'no page errors: ' + errors.join('; '));

  const told = Promise.all(pages.map(({ page }) =>
    page.waitForSelector('text=Gra zakończona', { timeout: 5000 }).then(() => true, () => false)));
  host.xdo(['keydown', 'Escape']);
  const over = await told;
  host.xdo(['keyup', 'Escape']);
  check(over.every(Boolean), 'Escape: every page shows "Gra zakończona"');
  await pages[0].page.screenshot({ path: shot('page-over') });
  check((await host.ended(10000)) === 0, 'and the game ends with status 0');
} catch (e) {
  check(false, String(e && e.stack || e));
  try { host.screenshot(shot('failed')); } catch (e2) { /* no screen */ }
  console.log((host.err || '').split('\n').filter((l) => l && !/ALSA|AL lib/.test(l)).slice(-10).join('\n'));
} finally {
  await browser.close();
  host.stop();
  clearTimeout(watchdog);
}
console.log(failures ? failures + ' failed' : 'all passed');
process.exit(failures ? 1 : 0);

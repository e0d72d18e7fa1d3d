// Not a test: prints the live figures of the game with phones, the real game under Xvfb
// with three phone pages in Debian's chromium on 127.0.0.1:
// - tap to table: a page's message sent to the table lighting it up on the screen (the
//   meter charging for a held spin, the key lit for a tapped letter);
// - table to phone: that change on the screen to the page holding the table that shows it
//   (for a key: from the key drawn as used, after the letter's uncovering, which takes the
//   table a while);
// - the game's CPU while nobody moves, with the three phones connected and without phones;
// - a spin's pace at the table, with the phones connected and without: from the wheel's
//   first frame to its last, the frames drawn and the longest gap between two of them.
// Times on the screen come from screen_watch, which reads a rectangle every half
// millisecond; times on the pages from their own clocks; both are the wall clock.
// Usage: node game_benchmark.mjs GAME SCREEN_WATCH
import { chromium } from 'playwright-core';
import { join } from 'node:path';
import { GameHost, LETTERS, VOWELS, freePort, keySpot, sleep } from './game_host.mjs';
import { figures, idleShare, spinFigures, tableSpin, useWatch, watch } from './bench_tools.mjs';

const [game, watchProgram] = process.argv.slice(2);
useWatch(watchProgram);
const watchdog = setTimeout(() => {
  console.error('game_benchmark: not done within 600 s');
  process.exit(1);
}, 600000);

// A key the table takes after a spin: a consonant picked to carry on, the wheel's spin
// pace undisturbed; the table's click on the veiled panel does nothing.
const CONSONANTS = [18, 23, 24, 26, 14, 17, 15, 28, 30, 22, 6, 4, 3, 10];  // N R S T K M L W Z P D C B G
let picks = 0;
async function tablePick(host) {
  const [x, y] = keySpot(CONSONANTS[picks++ % CONSONANTS.length]);
  await host.press(x, y);
  host.xdo(['mousemove', '300', '150']);
}

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
let host = new GameHost();
try {
  console.log('The game with phones, live, on 127.0.0.1 under Xvfb (' + new Date().toISOString() + ')');
  const port = await freePort();
  await host.start(game, ['--phones', '--listen', '127.0.0.1:' + port]);
  const addresses = await host.joinAddresses(join(host.work, 'join.png'));
  const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
  const pages = [];
  for (const seat of [1, 2, 3]) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    page.setDefaultTimeout(5000);
    await page.goto(addresses[seat]);
    await page.waitForFunction(() => typeof last !== 'undefined' && last !== null);
    pages.push(page);
  }
  await host.key('Return');
  await sleep(3000);
  await host.waitStill(1000, 20000);
  const idleWith = await idleShare(host, 10);
  console.log(`idle CPU, three phones connected, nobody moving: ${(100 * idleWith).toFixed(2)} % of a core (10 s)`);

  // Every table message each page receives, with the time it arrived.
  const arm = (page) => page.evaluate(() => {
    window.arrivals = [];
    if (window.hooked !== socket) {
      window.hooked = socket;
      socket.addEventListener('message', (event) => {
        const m = JSON.parse(event.data);
        if (m.t === 'table')
          window.arrivals.push({ at: performance.timeOrigin + performance.now(), meter: m.meter, used: m.used });
      });
    }
  });
  // The first table that shows the meter charging (k 0) or key k used.
  const arrival = (page, k) => page.waitForFunction(
    (key) => window.arrivals.find((m) => (key ? m.used[key - 1] === '1' : m.meter > 0)), k, { timeout: 3000 })
    .then((found) => found.jsonValue()).then((m) => m.at);
  const sendAt = (page, message) => page.evaluate((m) => {
    const t = performance.timeOrigin + performance.now();
    send(m);
    return t;
  }, message);

  const tapToTable = [];
  const tableToPhone = [];
  // tap to table, table to phone, the page's message to its answer, the key lit to shown used
  const samples = { spin: [[], [], []], key: [[], [], [], []] };
  const spinsWith = [];
  const end = Date.now() + 180000;
  let stuck = 0;
  while ((tapToTable.length < 16 || spinsWith.length < 4) && Date.now() < end && stuck < 3) {
    const t = await pages[0].evaluate(() => last);
    const page = pages[t.turn];
    const before = JSON.stringify([t.turn, t.stage, t.message, t.used]);
    if (t.message === 'Zakręć kołem' || t.message.startsWith('Kup samogłoskę //')) {
      if (spinsWith.length < 4 && tapToTable.length >= 4 * (spinsWith.length + 1)) {
        const spin = await tableSpin(host);
        if (spin)
          spinsWith.push(spin);
        await tablePick(host);
      } else {
        await arm(page);
        const meter = watch(host, ['change', 400, 392, 120, 12, 3000]);
        const sent = await sendAt(page, { t: 'spin', down: true });
        const lit = Number(await meter);
        const got = await arrival(page, 0);
        if (lit) {
          tapToTable.push(lit - sent);
          tableToPhone.push(got - lit);
          [lit - sent, got - lit, got - sent].forEach((v, i) => samples.spin[i].push(v));
        }
        await sleep(300);
        await sendAt(page, { t: 'spin', down: false });
      }
    } else if (t.message === 'Wybierz spółgłoskę') {
      const k = LETTERS.findIndex((l, i) => !VOWELS.includes(l) && t.used[i] === '0') + 1;
      const [x, y] = keySpot(k);
      await arm(page);
      // The key lights under the hand at once; it shows as used once the table has
      // uncovered the letter, which the page then learns.
      const key = watch(host, ['frames', x - 13, y - 16, 26, 32, 1500, 8000]);
      const sent = await sendAt(page, { t: 'key', k });
      const got = await arrival(page, k);
      const [lit, used] = (await key).split(' ').map(Number);
      if (lit && used) {
        tapToTable.push(lit - sent);
        tableToPhone.push(got - used);
        [lit - sent, got - used, got - sent, used - lit].forEach((v, i) => samples.key[i].push(v));
      }
    } else {
      await sleep(200);
      continue;
    }
    let moved = false;
    for (const until = Date.now() + 15000; !moved && Date.now() < until; await sleep(100))
      moved = JSON.stringify(await pages[0].evaluate(() => [last.turn, last.stage, last.message, last.used])) !== before;
    stuck = moved ? 0 : stuck + 1;
    await host.waitStill(600, 15000);
  }
  figures('tap to table (page sends, the table lights it)', tapToTable);
  figures('table to phone (the table shows it, the page holds it)', tableToPhone);
  for (const kind of ['spin', 'key']) {
    figures(`  ${kind}: tap to table`, samples[kind][0]);
    figures(`  ${kind}: table to phone`, samples[kind][1]);
    figures(`  ${kind}: page sends to page holds the answer`, samples[kind][2]);
  }
  figures('  key: lit on the table to shown used there', samples.key[3]);
  spinFigures('three phones connected', spinsWith);
  host.stop();

  host = new GameHost();
  await host.start(game, []);
  await sleep(9500);
  await host.waitStill(1000, 20000);
  const idleWithout = await idleShare(host, 10);
  console.log(`idle CPU, no phones: ${(100 * idleWithout).toFixed(2)} % of a core (10 s)`);
  const spinsWithout = [];
  for (let i = 0; i < 12 && spinsWithout.length < 4; i++) {
    const spin = await tableSpin(host);
    if (spin)
      spinsWithout.push(spin);
    await host.waitStill(600, 15000);
    await tablePick(host);
    await host.waitStill(2500, 15000);
  }
  spinFigures('no phones', spinsWithout);
} finally {
  await browser.close();
  host.stop();
  clearTimeout(watchdog);
}
